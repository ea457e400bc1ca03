/*
 * Carries a purchase's outcome to the result popup, beside the open and close actions of the base
 * record.
 */
#pragma once
#include <utility>

#include "game/core/PopupArgs.h"

namespace orvane {

// The outcome of a purchase.
struct PurchaseResponsePopupArgs : PopupArgs {
  PurchaseResponsePopupArgs() = default;
  PurchaseResponsePopupArgs(bool isPurchaseSuccess, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), IsPurchaseSuccess(isPurchaseSuccess) {}

  // A default-made record counts as a failure.
  bool IsPurchaseSuccess = false;
};

}  // namespace orvane
