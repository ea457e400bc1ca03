#pragma once
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/menu/ShowLifePopupLocations.h"

namespace orvane {

// The lives popup's record: where it was opened. Callers that pass a close callback rely on it
// running when the popup closes, and then test the lives again.
struct LifePopupArgs : PopupArgs {
  LifePopupArgs() = default;
  LifePopupArgs(ShowLifePopupLocations showLifePopupLocation, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), ShowLifePopupLocation(showLifePopupLocation) {}

  ShowLifePopupLocations ShowLifePopupLocation = ShowLifePopupLocations::MainMenu;
};

}  // namespace orvane
