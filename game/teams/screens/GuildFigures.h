#pragma once
#include "engine/core/Ref.h"
#include "game/profile/GuildDTO.h"

namespace engine {
class Text;
}

namespace orvane {

// The figures block of the two team details popups: total score, weekly help, minimum level and
// "Open" or "Closed".
struct GuildFigures {
  engine::Ref<engine::Text> _guildTotalScoreText;
  engine::Ref<engine::Text> _guildWeeklyHelpText;
  engine::Ref<engine::Text> _guildRequiredLevelText;
  engine::Ref<engine::Text> _guildTeamStatusText;

  void Apply(const GuildDTO& guild) const;
};

}  // namespace orvane
