/*
 * Extends the common popup args, which carry the open and close actions, with the chest's reward
 * and the callback that runs when the chest is opened.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/rewards/FlyingChestReward.h"

namespace orvane {

// The flying chest's content and the open action.
struct FlyingChestRewardPopupArgs : PopupArgs {
  FlyingChestRewardPopupArgs() = default;
  FlyingChestRewardPopupArgs(orvane::FlyingChestReward flyingChestReward, std::function<void()> onChestOpen,
                             Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        FlyingChestReward(std::move(flyingChestReward)),
        OnChestOpen(std::move(onChestOpen)) {}

  // Qualified because the member bears the same name as its type.
  orvane::FlyingChestReward FlyingChestReward;
  std::function<void()> OnChestOpen;
};

}  // namespace orvane
