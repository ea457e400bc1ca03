#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/EnumTable.h"
#include "game/core/PopupArgs.h"

namespace orvane {

// Where the lives popup was opened: it decides where the store leads back to and whether the popup
// closes as soon as a life is there.
ORVANE_ENUM(ShowLifePopupLocations, std::uint8_t,
  MainMenu = 0,
  StartGame = 1,
  InGame = 2,
  EndGame = 3,
  EndPage = 4,
);

// The lives popup's arguments: where it was opened, and the caller's callbacks (the close callback
// runs once, after the popup has gone).
struct LifePopupArgs : PopupArgs {
  LifePopupArgs(ShowLifePopupLocations showLifePopupLocation, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), ShowLifePopupLocation(showLifePopupLocation) {}

  ShowLifePopupLocations ShowLifePopupLocation;
};

}  // namespace orvane
