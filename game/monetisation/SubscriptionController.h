#pragma once
#include "engine/core/Component.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

// The membership bought as a subscription pack. Only the start of a subscription is reached yet:
// it is logged, and the membership itself (its end, its daily reward) is not kept. A long-lived
// controller of the registry.
class SubscriptionController : public engine::Component {
 public:
  // Called when a subscription pack has been bought, with the pack's product type.
  void StartSubscription(ProductTypes productType);
  // The advanced subscription offer. Not in this build yet: it logs and shows nothing.
  void ShowSubscriptionAdvancedOfferPopup();
};

}  // namespace orvane
