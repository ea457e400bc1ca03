/*
 * Carries what the star chest popup needs from whoever opens it: a claim callback that is handed
 * the reward, while the open and close actions go to the PopupArgs base.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

struct GuildStarChestReward;

// The team star chest: its claim.
struct GuildStarChestPopupArgs : PopupArgs {
  GuildStarChestPopupArgs() = default;
  GuildStarChestPopupArgs(std::function<void(const GuildStarChestReward&)> onClaim, Action onPopupOpen,
                          Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnClaim(std::move(onClaim)) {}

  std::function<void(const GuildStarChestReward&)> OnClaim;
};

}  // namespace orvane
