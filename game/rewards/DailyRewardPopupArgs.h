#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

struct DailyReward;

// The daily chest: the start of a claim and its success with the content.
struct DailyRewardPopupArgs : PopupArgs {
  DailyRewardPopupArgs() = default;
  DailyRewardPopupArgs(std::function<void()> onClaimDailyRewardStart,
                       std::function<void(const DailyReward*)> onClaimDailyRewardSuccess, Action onPopupOpen,
                       Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnClaimDailyRewardStart(std::move(onClaimDailyRewardStart)),
        OnClaimDailyRewardSuccess(std::move(onClaimDailyRewardSuccess)) {}

  std::function<void()> OnClaimDailyRewardStart;
  // The content, or null when the popup ended without one.
  std::function<void(const DailyReward*)> OnClaimDailyRewardSuccess;
};

}  // namespace orvane
