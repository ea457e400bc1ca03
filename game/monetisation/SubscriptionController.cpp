#include "game/monetisation/SubscriptionController.h"

#include <string>

#include "engine/core/Log.h"

namespace orvane {

void SubscriptionController::StartSubscription(ProductTypes productType) {
  engine::Debug::LogWarning("SubscriptionController: StartSubscription(" + ToString(productType) +
                            ") is not available; the membership is not started");
}

void SubscriptionController::ShowSubscriptionAdvancedOfferPopup() {
  engine::Debug::LogWarning("SubscriptionController: the advanced subscription offer is not available");
}

}  // namespace orvane
