/*
 * Carries a ladder step and its callbacks from whoever opens the popup to
 * IncrementalOfferPopup::ArrangePopup, which recognises the record by its type.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/profile/IncrementalOfferTypes.h"

namespace orvane {

// The incremental offer: which step, and the start and success of its purchase.
struct IncrementalOfferPopupArgs : PopupArgs {
  // Leaves the step at None and the callbacks empty.
  IncrementalOfferPopupArgs() = default;
  // Callbacks are taken by value and moved on; the open and close actions go to the base record.
  IncrementalOfferPopupArgs(IncrementalOfferTypes incrementalOfferType, std::function<void()> onPurchaseOfferStart,
                            std::function<void()> onPurchaseOfferSuccess, Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        IncrementalOfferType(incrementalOfferType),
        OnPurchaseOfferStart(std::move(onPurchaseOfferStart)),
        OnPurchaseOfferSuccess(std::move(onPurchaseOfferSuccess)) {}

  IncrementalOfferTypes IncrementalOfferType = IncrementalOfferTypes::None;
  std::function<void()> OnPurchaseOfferStart;
  std::function<void()> OnPurchaseOfferSuccess;
};

}  // namespace orvane
