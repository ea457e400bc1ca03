#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The level-end reward popup: the won level, whether this win adds to the pack progress, and a
// next action the popup carries but does not call.
struct LevelEndRewardPopupArgs : PopupArgs {
  LevelEndRewardPopupArgs() = default;
  LevelEndRewardPopupArgs(std::int32_t level,
                          bool shouldIncreaseRewardProgress,
                          std::function<void()> onNext,
                          Action onPopupOpen,
                          Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        ShouldIncreaseRewardProgress(shouldIncreaseRewardProgress),
        OnNext(std::move(onNext)) {}

  std::int32_t Level = 0;
  bool ShouldIncreaseRewardProgress = false;
  std::function<void()> OnNext;
};

}  // namespace orvane
