#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/EnumTable.h"
#include "game/core/PopupArgs.h"
#include "game/profile/PowerUpTypes.h"

namespace orvane {

// Where the buy popup of a power-up is opened.
ORVANE_ENUM(ShowBuyPowerUpLocations, std::uint8_t,
  MainMenu = 0,
  InGame = 1,
);

// The buy popup's arguments: the power-up on sale and where the popup was opened.
struct BuyPowerUpPopupArgs : PopupArgs {
  BuyPowerUpPopupArgs(PowerUpTypes powerUpType, ShowBuyPowerUpLocations showBuyPowerUpLocation, Action onPopupOpen,
                      Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        PowerUpType(powerUpType),
        ShowBuyPowerUpLocation(showBuyPowerUpLocation) {}

  PowerUpTypes PowerUpType;
  ShowBuyPowerUpLocations ShowBuyPowerUpLocation;
};

}  // namespace orvane
