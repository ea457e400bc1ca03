/*
 * Carries the score to the result popup, together with the open and close actions that it hands to
 * the base.
 */
#pragma once
#include <cstdint>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The endless level's result: its score.
struct InfinityLevelEndPopupArgs : PopupArgs {
  InfinityLevelEndPopupArgs() = default;
  InfinityLevelEndPopupArgs(std::int32_t score, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), Score(score) {}

  std::int32_t Score = 0;
};

}  // namespace orvane
