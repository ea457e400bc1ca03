#pragma once
#include <functional>
#include <optional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/gameplay/levels/FailTypes.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The continue popup's record: what the lost level offers a second chance for, and what to do
// when the player takes it (the seconds to add after a time-over, an optional power-up grant) or
// gives up.
struct NoMovesPopupArgs : PopupArgs {
  using RewardedWatchedAction =
      std::function<void(int countdownSecondsReward, std::optional<PowerUpDTO> powerUpReward)>;

  NoMovesPopupArgs() = default;
  NoMovesPopupArgs(RewardedWatchedAction onRewardedWatched, Action onRewardedNotWatched, int collectedStarCount,
                   int consecutiveFailAmountInLevel, int progressiveLostCountInLevel, FailTypes failType,
                   Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnRewardedWatched(std::move(onRewardedWatched)),
        OnRewardedNotWatched(std::move(onRewardedNotWatched)),
        CollectedStarCount(collectedStarCount),
        ConsecutiveFailAmountInLevel(consecutiveFailAmountInLevel),
        ProgressiveLostCountInLevel(progressiveLostCountInLevel),
        FailType(failType) {}

  RewardedWatchedAction OnRewardedWatched;
  Action OnRewardedNotWatched;
  int CollectedStarCount = 0;
  int ConsecutiveFailAmountInLevel = 0;
  // The losses in a row held to 1..4.
  int ProgressiveLostCountInLevel = 0;
  FailTypes FailType = FailTypes::TimeOver;
};

}  // namespace orvane
