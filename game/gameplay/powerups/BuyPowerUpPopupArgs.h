#pragma once
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/gameplay/powerups/ShowBuyPowerUpLocations.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

// The power-up shop popup: the power-up on sale and where it was opened.
struct BuyPowerUpPopupArgs : PopupArgs {
  BuyPowerUpPopupArgs() = default;
  BuyPowerUpPopupArgs(PowerUpTypes powerUpType, ShowBuyPowerUpLocations showBuyPowerUpLocation, Action onPopupOpen,
                      Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        PowerUpType(powerUpType),
        ShowBuyPowerUpLocation(showBuyPowerUpLocation) {}

  PowerUpTypes PowerUpType = PowerUpTypes::None;
  ShowBuyPowerUpLocations ShowBuyPowerUpLocation = ShowBuyPowerUpLocations::MainMenu;
};

}  // namespace orvane
