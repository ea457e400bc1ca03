/*
 * Carries what the tournament popup needs from whoever opens it: a claim callback that is handed
 * the reward, while the open and close actions go to the PopupArgs base.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

struct GuildTournamentReward;

// The team tournament: its claim.
struct GuildTournamentPopupArgs : PopupArgs {
  GuildTournamentPopupArgs() = default;
  GuildTournamentPopupArgs(std::function<void(const GuildTournamentReward&)> onClaim, Action onPopupOpen,
                           Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnClaim(std::move(onClaim)) {}

  std::function<void(const GuildTournamentReward&)> OnClaim;
};

}  // namespace orvane
