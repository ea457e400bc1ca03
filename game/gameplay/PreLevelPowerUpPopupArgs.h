#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/EnumTable.h"
#include "game/core/PopupArgs.h"

namespace orvane {

// Where the pre-level popup is opened.
ORVANE_ENUM(ShowPreLevelPowerUpLocations, std::uint8_t,
  MainMenu = 0,
  InGame = 1,
);

// The pre-level popup's arguments: the level shown in its title, whether it can be closed, where
// it was opened and what its play button starts, with the caller's callbacks.
struct PreLevelPowerUpPopupArgs : PopupArgs {
  PreLevelPowerUpPopupArgs(int level, bool showCloseButton, ShowPreLevelPowerUpLocations showPreLevelPowerUpLocation,
                           Action onPlayButtonClicked, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        Level(level),
        ShowCloseButton(showCloseButton),
        ShowPreLevelPowerUpLocation(showPreLevelPowerUpLocation),
        OnPlayButtonClicked(std::move(onPlayButtonClicked)) {}

  int Level;
  bool ShowCloseButton;
  ShowPreLevelPowerUpLocations ShowPreLevelPowerUpLocation;
  Action OnPlayButtonClicked;
};

}  // namespace orvane
