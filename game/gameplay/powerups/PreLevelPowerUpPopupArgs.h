#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/gameplay/powerups/ShowPreLevelPowerUpLocations.h"

namespace orvane {

// The pre-level popup: the level it is for, whether it has a close button, where it was opened
// and its play button.
struct PreLevelPowerUpPopupArgs : PopupArgs {
  PreLevelPowerUpPopupArgs() = default;
  PreLevelPowerUpPopupArgs(std::int32_t level, bool showCloseButton,
                           ShowPreLevelPowerUpLocations showPreLevelPowerUpLocation,
                           std::function<void()> onPlayButtonClicked, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        ShowCloseButton(showCloseButton),
        ShowPreLevelPowerUpLocation(showPreLevelPowerUpLocation),
        OnPlayButtonClicked(std::move(onPlayButtonClicked)) {}

  std::int32_t Level = 0;
  bool ShowCloseButton = false;
  ShowPreLevelPowerUpLocations ShowPreLevelPowerUpLocation = ShowPreLevelPowerUpLocations::MainMenu;
  std::function<void()> OnPlayButtonClicked;
};

}  // namespace orvane
