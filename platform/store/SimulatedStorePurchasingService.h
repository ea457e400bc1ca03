#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StorePurchasingService.h"

namespace platform {

// The app store of headless runs and tests: a scripted product list, purchases reported when a
// test says so, confirmations and restores recorded, restore answers and subscription information
// (missing, present or failing) scripted. Nothing leaves the process.
class SimulatedStorePurchasingService : public StorePurchasingService {
 public:
  void SetPurchaseListener(PurchaseListener listener) override { listener_ = std::move(listener); }
  std::optional<StoreProductInfo> ProductWithId(const std::string& productId) override;
  void ConfirmPendingPurchase(const StoreProductInfo& product) override;
  void RestoreTransactionsApple(RestoreCallback onRestored) override;
  void RestoreGooglePlay(RestoreCallback onRestored) override;
  std::optional<StoreSubscriptionInfo> GetSubscriptionInfo(const StoreProductInfo& product,
                                                           const std::string& introductoryPriceJson) override;

  // Scripting.
  void AddProduct(StoreProductInfo product) { products_[product.productId] = std::move(product); }
  // Reports `product` as purchased to the listener; answers what the listener answered (-1 without one).
  int ReportPurchase(const StoreProductInfo& product);
  void SetRestoreAnswer(bool success) { restoreAnswer_ = success; }
  // While held, restores answer only at ReleaseRestores (in the order asked).
  void SetRestoresHeld(bool held) { restoresHeld_ = held; }
  void ReleaseRestores();
  void SetSubscriptionInfo(std::optional<StoreSubscriptionInfo> info) { subscriptionInfo_ = std::move(info); }
  void SetSubscriptionInfoThrows(std::string message) { subscriptionThrows_ = std::move(message); }

  // Recording.
  const std::vector<std::string>& Confirmed() const { return confirmed_; }
  int AppleRestoreCount() const { return appleRestores_; }
  int GooglePlayRestoreCount() const { return googlePlayRestores_; }
  int SubscriptionInfoQueries() const { return subscriptionQueries_; }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedStorePurchasingService* Current() { return CurrentSimulated(); }

 private:
  void AnswerRestore(RestoreCallback onRestored);

  PurchaseListener listener_;
  std::map<std::string, StoreProductInfo> products_;
  std::vector<std::string> confirmed_;
  bool restoreAnswer_ = true;
  bool restoresHeld_ = false;
  std::vector<RestoreCallback> heldRestores_;
  int appleRestores_ = 0;
  int googlePlayRestores_ = 0;
  int subscriptionQueries_ = 0;
  std::optional<StoreSubscriptionInfo> subscriptionInfo_;
  std::optional<std::string> subscriptionThrows_;
};

}  // namespace platform
