#pragma once
#include <memory>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/gameplay/screens/RewardedPopupProperties.h"
#include "game/monetisation/ShowStoreLocations.h"

namespace orvane {

// The store's record: where it was opened from and, when the level-fail continue popup opened it,
// that popup's values, from which the store queues a new continue popup when it closes. The values
// are shared with the continue popup, so they stay readable after that popup has gone. Callers
// rely on their close callback running when the store closes.
struct StorePopupArgs : PopupArgs {
  StorePopupArgs() = default;
  StorePopupArgs(ShowStoreLocations showStoreLocation, std::shared_ptr<RewardedPopupProperties> rewardedPopup,
                 Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        ShowStoreLocation(showStoreLocation),
        RewardedPopup(std::move(rewardedPopup)) {}

  ShowStoreLocations ShowStoreLocation = ShowStoreLocations::MainMenu;
  // The continue popup to return to, or none.
  std::shared_ptr<RewardedPopupProperties> RewardedPopup;
};

}  // namespace orvane
