#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "game/core/PopupArgs.h"

namespace orvane {

class RewardedPopup;

// Where the store was opened from. (The level-end page opens it with the value of PowerUpInGame.)
ORVANE_ENUM(ShowStoreLocations, std::uint8_t,
  MainMenu = 0,
  EndGame = 1,
  LifeMainMenu = 2,
  LifeInGame = 3,
  PowerUpMainMenu = 4,
  PowerUpInGame = 5,
  GuildCreate = 6,
);

// The store's arguments: where it was opened from, and the level-fail continue popup that opened
// it (null for every other caller).
struct StorePopupArgs : PopupArgs {
  StorePopupArgs(ShowStoreLocations showStoreLocation, engine::Ref<orvane::RewardedPopup> rewardedPopup,
                 Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        ShowStoreLocation(showStoreLocation),
        RewardedPopup(std::move(rewardedPopup)) {}

  ShowStoreLocations ShowStoreLocation;
  engine::Ref<orvane::RewardedPopup> RewardedPopup;
};

}  // namespace orvane
