#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The UFO Rush info popup's arguments: the level the pre-level popup was opened for, whether the
// info popup can be closed, and what its play button starts (may be empty).
struct CrownRushInfoPopupArgs : PopupArgs {
  CrownRushInfoPopupArgs(int level, bool showCloseButton, Action onPlayButtonClicked, Action onPopupOpen,
                         Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        ShowCloseButton(showCloseButton),
        OnPlayButtonClicked(std::move(onPlayButtonClicked)) {}

  int Level;
  bool ShowCloseButton;
  Action OnPlayButtonClicked;
};

}  // namespace orvane
