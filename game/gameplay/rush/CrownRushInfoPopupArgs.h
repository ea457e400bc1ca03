#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The UFO Rush explanation opened from the pre-level popup: the level, whether it has a close
// button, and its play button (may be absent).
struct CrownRushInfoPopupArgs : PopupArgs {
  CrownRushInfoPopupArgs() = default;
  CrownRushInfoPopupArgs(std::int32_t level, bool showCloseButton, std::function<void()> onPlayButtonClicked,
                         Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        ShowCloseButton(showCloseButton),
        OnPlayButtonClicked(std::move(onPlayButtonClicked)) {}

  std::int32_t Level = 0;
  bool ShowCloseButton = false;
  std::function<void()> OnPlayButtonClicked;
};

}  // namespace orvane
