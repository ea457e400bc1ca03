#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The pause popup's record: replay and home actions, and the stars the level has earned so far.
// Its close action resumes the level.
struct PausePopupArgs : PopupArgs {
  PausePopupArgs() = default;
  PausePopupArgs(Action onReplay, Action onReturnHome, Action onPopupOpen, Action onPopupClose, int collectedStarCount)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        OnReplay(std::move(onReplay)),
        OnReturnHome(std::move(onReturnHome)),
        CollectedStarCount(collectedStarCount) {}

  Action OnReplay;
  Action OnReturnHome;
  int CollectedStarCount = 0;
};

}  // namespace orvane
