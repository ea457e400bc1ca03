#pragma once
#include <cstdint>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/gameplay/FailTypes.h"
#include "game/gameplay/RewardedPopupProperties.h"

namespace orvane {

// The continue popup's record: the two outcomes (the second chance bought, with the seconds and
// the power-up it gives; or given up), the stars of the level so far, the losses in a row in this
// level (and the same held to 1..4) and why the level was lost. The level course fills it from its
// state, the store from the continue popup it returns to.
struct NoMovesPopupArgs : PopupArgs {
  using GetMoreMovesAction = RewardedPopupProperties::GetMoreMovesAction;

  NoMovesPopupArgs() = default;
  NoMovesPopupArgs(GetMoreMovesAction onRewardedWatched, Action onRewardedNotWatched, std::int32_t collectedStarCount,
                   std::int32_t consecutiveFailAmountInLevel, std::int32_t progressiveLostCountInLevel,
                   FailTypes failType, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnRewardedWatched(std::move(onRewardedWatched)),
        OnRewardedNotWatched(std::move(onRewardedNotWatched)),
        CollectedStarCount(collectedStarCount),
        ConsecutiveFailAmountInLevel(consecutiveFailAmountInLevel),
        ProgressiveLostCountInLevel(progressiveLostCountInLevel),
        FailType(failType) {}

  GetMoreMovesAction OnRewardedWatched;
  Action OnRewardedNotWatched;
  std::int32_t CollectedStarCount = 0;
  std::int32_t ConsecutiveFailAmountInLevel = 0;
  std::int32_t ProgressiveLostCountInLevel = 0;
  FailTypes FailType = FailTypes::MaxTile;
};

}  // namespace orvane
