#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

// Purchases through the distribution channel's payment service, a long-lived controller of the
// registry. This build has no payment service yet: only the success event that other
// controllers subscribe to is here, and nothing raises it.
class PurchaseController : public engine::Component {
 public:
  // productType, productId, transactionId, receipt, currency, amount, priceInUsd, alreadyPurchased.
  using PurchaseItemSuccessfulEvent = engine::Event<ProductTypes, const std::string&, const std::string&,
                                                    const std::string&, const std::string&, double, float, bool>;
  using PurchaseItemSuccessfulDelegate = PurchaseItemSuccessfulEvent::Handler;

  // Preference keys of the bought offers.
  static constexpr const char* kStarterOfferKey = "StarterOffer";
  static constexpr const char* kRemoveAdsOfferKey = "RemoveAdsOffer";

  PurchaseItemSuccessfulEvent OnPurchaseItemSucceed;
};

}  // namespace orvane
