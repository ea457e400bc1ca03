/*
 * Carries the popup's callbacks from the caller that opens it, adding two claim callbacks to the
 * open and close actions held by the base.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// A forward declaration is enough here, because the callbacks take the reward by reference; code
// that reads its fields includes the full header.
struct WheelOfFortuneReward;

// The lucky wheel: the start and the success of a claim, each with the slice.
struct WheelOfFortunePopupArgs : PopupArgs {
  // Leaves both claim callbacks empty.
  WheelOfFortunePopupArgs() = default;
  WheelOfFortunePopupArgs(std::function<void(const WheelOfFortuneReward&)> onClaimWheelOfFortuneRewardStart,
                          std::function<void(const WheelOfFortuneReward&)> onClaimWheelOfFortuneRewardSuccess,
                          Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnClaimWheelOfFortuneRewardStart(std::move(onClaimWheelOfFortuneRewardStart)),
        OnClaimWheelOfFortuneRewardSuccess(std::move(onClaimWheelOfFortuneRewardSuccess)) {}

  std::function<void(const WheelOfFortuneReward&)> OnClaimWheelOfFortuneRewardStart;
  std::function<void(const WheelOfFortuneReward&)> OnClaimWheelOfFortuneRewardSuccess;
};

}  // namespace orvane
