#include "platform/store/SimulatedStorePurchasingService.h"

#include <stdexcept>

namespace platform {

std::optional<StoreProductInfo> SimulatedStorePurchasingService::ProductWithId(const std::string& productId) {
  const auto found = products_.find(productId);
  if (found == products_.end()) return std::nullopt;
  return found->second;
}

void SimulatedStorePurchasingService::ConfirmPendingPurchase(const StoreProductInfo& product) {
  confirmed_.push_back(product.productId);
}

void SimulatedStorePurchasingService::RestoreTransactionsApple(RestoreCallback onRestored) {
  ++appleRestores_;
  if (onRestored) onRestored(restoreAnswer_);
}

void SimulatedStorePurchasingService::RestoreGooglePlay(RestoreCallback onRestored) {
  ++googlePlayRestores_;
  if (onRestored) onRestored(restoreAnswer_);
}

std::optional<StoreSubscriptionInfo> SimulatedStorePurchasingService::GetSubscriptionInfo(const StoreProductInfo&,
                                                                                          const std::string&) {
  ++subscriptionQueries_;
  if (subscriptionThrows_) throw std::runtime_error(*subscriptionThrows_);
  return subscriptionInfo_;
}

int SimulatedStorePurchasingService::ReportPurchase(const StoreProductInfo& product) {
  return listener_ ? listener_(product) : -1;
}

}  // namespace platform
