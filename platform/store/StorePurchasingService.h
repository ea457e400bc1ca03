#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedStorePurchasingService;

// A product as the app store reports it.
struct StoreProductInfo {
  std::string productId;
  bool availableToPurchase = false;
  bool hasReceipt = false;
  std::string receipt;
  std::string transactionId;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
};

// A yes / no answer the store may not support for a product.
enum class StoreAnswer { Yes, No, Unsupported };

// What the store knows of a subscription product.
struct StoreSubscriptionInfo {
  StoreAnswer isSubscribed = StoreAnswer::Unsupported;
  StoreAnswer isExpired = StoreAnswer::Unsupported;
  StoreAnswer isCancelled = StoreAnswer::Unsupported;
  double remainingSeconds = 0;
  std::string expireDate;
};

// The app stores' own purchasing service (Apple's App Store, Google Play): products by id with
// their receipts, purchase reports to one listener, confirmation of a pending purchase, the two
// restores, and subscription information. Answers come on the main thread.
//
// Current() is the engine's instance (ServiceSlot): a simulated, scriptable one unless a test or
// the host puts another in place.
class StorePurchasingService : public ServiceSlot<StorePurchasingService, SimulatedStorePurchasingService> {
 public:
  // The store's purchase report; the listener answers whether the purchase is complete (0) or
  // still pending (1).
  using PurchaseListener = std::function<int(const StoreProductInfo&)>;
  using RestoreCallback = std::function<void(bool)>;

  virtual ~StorePurchasingService() = default;

  virtual void SetPurchaseListener(PurchaseListener listener) = 0;
  virtual std::optional<StoreProductInfo> ProductWithId(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const StoreProductInfo& product) = 0;
  virtual void RestoreTransactionsApple(RestoreCallback onRestored) = 0;
  virtual void RestoreGooglePlay(RestoreCallback onRestored) = 0;
  // None when the store has no information; may throw std::exception when the store fails.
  virtual std::optional<StoreSubscriptionInfo> GetSubscriptionInfo(const StoreProductInfo& product,
                                                                   const std::string& introductoryPriceJson) = 0;
};

extern template class ServiceSlot<StorePurchasingService, SimulatedStorePurchasingService>;

}  // namespace platform
