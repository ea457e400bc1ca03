#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/profile/HolidayOfferTypes.h"

namespace orvane {

// What the holiday bundle's popup opens with: the holiday whose bundle it sells, and what to call
// when the player starts buying it and once the bundle is delivered.
struct SpecialOfferPopupArgs : PopupArgs {
  SpecialOfferPopupArgs() = default;
  SpecialOfferPopupArgs(SpecialOfferTypes specialOfferType, std::function<void()> onPurchaseOfferStart,
                        std::function<void()> onPurchaseOfferSuccess, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        SpecialOfferType(specialOfferType),
        OnPurchaseOfferStart(std::move(onPurchaseOfferStart)),
        OnPurchaseOfferSuccess(std::move(onPurchaseOfferSuccess)) {}

  SpecialOfferTypes SpecialOfferType = SpecialOfferTypes::None;
  std::function<void()> OnPurchaseOfferStart;
  std::function<void()> OnPurchaseOfferSuccess;
};

}  // namespace orvane
