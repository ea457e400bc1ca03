#include "game/monetisation/IncrementalOfferController.h"

#include "engine/core/Log.h"

namespace orvane {

void IncrementalOfferController::ArrangeIncrementalOfferType() {
  engine::Debug::Log("IncrementalOfferController: the incremental offer is not in this build; the ladder stays");
}

bool IncrementalOfferController::IsIncrementalOfferAvailable() const {
  engine::Debug::Log("IncrementalOfferController: the incremental offer is not in this build; it is not available");
  return false;
}

void IncrementalOfferController::ShowIncrementalOfferPopupAutomatic() {
  engine::Debug::Log("IncrementalOfferController: the incremental offer is not in this build; nothing is shown");
}

}  // namespace orvane
