#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The invitation to join a team from the team tournament.
struct GuildJoinStarTournamentPopupArgs : PopupArgs {
  GuildJoinStarTournamentPopupArgs() = default;
  GuildJoinStarTournamentPopupArgs(std::function<void()> onJoinGuild, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnJoinGuild(std::move(onJoinGuild)) {}

  std::function<void()> OnJoinGuild;
};

}  // namespace orvane
