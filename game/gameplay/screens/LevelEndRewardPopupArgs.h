#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The level-end reward popup's record: the won level, whether the win adds to the progress
// towards the next item pack, and a next action the record carries for its popup.
struct LevelEndRewardPopupArgs : PopupArgs {
  LevelEndRewardPopupArgs() = default;
  LevelEndRewardPopupArgs(int level, bool shouldIncreaseRewardProgress, Action onNext, Action onPopupOpen,
                          Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        ShouldIncreaseRewardProgress(shouldIncreaseRewardProgress),
        OnNext(std::move(onNext)) {}

  int Level = 0;
  bool ShouldIncreaseRewardProgress = false;
  Action OnNext;
};

}  // namespace orvane
