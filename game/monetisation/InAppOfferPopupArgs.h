#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/profile/InAppOfferTypes.h"

namespace orvane {

// The starter and remove-ads offers: which one, and the start and success of its purchase.
struct InAppOfferPopupArgs : PopupArgs {
  InAppOfferPopupArgs() = default;
  InAppOfferPopupArgs(InAppOfferTypes inAppOfferType, std::function<void()> onPurchaseOfferStart,
                      std::function<void()> onPurchaseOfferSuccess, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        InAppOfferType(inAppOfferType),
        OnPurchaseOfferStart(std::move(onPurchaseOfferStart)),
        OnPurchaseOfferSuccess(std::move(onPurchaseOfferSuccess)) {}

  InAppOfferTypes InAppOfferType = InAppOfferTypes::None;
  std::function<void()> OnPurchaseOfferStart;
  std::function<void()> OnPurchaseOfferSuccess;
};

}  // namespace orvane
