/*
 * Writes a team record's figures into texts, each guarded on its own, so an empty reference skips
 * that text and the others are still filled.
 */
#include "game/teams/screens/GuildFigures.h"

#include <string>

#include "engine/ui/Text.h"

namespace orvane {

void GuildFigures::Apply(const GuildDTO& guild) const {
  if (engine::Text* t = _guildTotalScoreText.Get()) t->SetText(std::to_string(guild.totalGuildScore));
  if (engine::Text* t = _guildWeeklyHelpText.Get()) t->SetText(std::to_string(guild.totalWeeklyHelp));
  if (engine::Text* t = _guildRequiredLevelText.Get()) t->SetText(std::to_string(guild.minLevelRequirement));
  // Status 1 reads "Open"; every other value, 0 included, reads "Closed".
  if (engine::Text* t = _guildTeamStatusText.Get()) t->SetText(guild.status == 1 ? "Open" : "Closed");
}

}  // namespace orvane
