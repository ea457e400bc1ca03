#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The pause popup: replay and return home of the level course, and the stars collected so far.
// The close callback resumes the level.
struct PausePopupArgs : PopupArgs {
  PausePopupArgs() = default;
  PausePopupArgs(Action onReplay,
                 Action onReturnHome,
                 Action onPopupOpen,
                 Action onPopupClose,
                 std::int32_t collectedStarCount)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnReplay(std::move(onReplay)),
        OnReturnHome(std::move(onReturnHome)),
        CollectedStarCount(collectedStarCount) {}

  std::function<void()> OnReplay;
  std::function<void()> OnReturnHome;
  std::int32_t CollectedStarCount = 0;
};

}  // namespace orvane
