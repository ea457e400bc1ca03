#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/PurchaseItem.h"
#include "game/core/VexoLogController.h"
#include "game/monetisation/PurchaseFailureTypes.h"
#include "game/monetisation/StoreProduct.h"
#include "game/monetisation/SubscriptionInfo.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/ProfileBackendRecords.h"
#include "platform/store/StorePurchasingService.h"

namespace orvane {

class NetworkController;
class UserController;
class SyncController;
class AdvertisementController;
class SubscriptionController;
class TimeController;
class RewardController;
class SupportLogController;
class PopupController;

// The one purchase service: owns the product catalogue, buys a product through the distribution
// channel's payment service, delivers what was bought through RewardController, records the player
// as a payer and tells the screens what happened (OnPurchaseItemStarted, then OnPurchaseItemSucceed
// or OnPurchaseItemFailed). It also delivers orders the channel reports as paid but undelivered
// (lost orders, handed over by SDKManager), builds price labels from the purchase table and holds
// the failure messages every buying screen shows. A long-lived controller of the registry.
//
// One order at a time: from the moment an order is placed until its result has been handled, the
// order is outstanding; a second BuyProduct is refused with ExistingPurchasePending, a pay result
// for another pay code (or with no order outstanding, such as a repeated result) is ignored, and
// lost orders wait. The result code kept in PurchaseResponse is reset with every order, so a cancel
// fails as UserCancelled and a decline as PaymentDeclined, whatever came before.
//
// An order whose answer does not come within the pay-answer time-out (the setting
// "purchase.payAnswerTimeoutSeconds", 120 s of real time by default) is released: it stops being
// outstanding, the screens hear OnPurchaseItemFailed(ExistingPurchasePending) ("the order is being
// processed"), the next purchase may start, and the channel's lost orders are checked again at the
// next menu start. A success answer that still comes for a released order delivers it once; one
// that the lost-order check delivers first is not delivered again by a late answer.
//
// Without network a purchase places no order: the popup on screen closes through its own close
// action (so whatever its close leads to still happens), then OnPurchaseItemFailed(Unknown) follows.
class PurchaseController : public engine::Component {
 public:
  // productType, productId, transactionId, receipt, currency, amount, priceInUsd, alreadyPurchased.
  using PurchaseItemSuccessfulEvent = engine::Event<ProductTypes, const std::string&, const std::string&,
                                                    const std::string&, const std::string&, double, float, bool>;
  using PurchaseItemSuccessfulDelegate = PurchaseItemSuccessfulEvent::Handler;

  // Preference keys of the bought offers.
  static constexpr const char* kStarterOfferKey = "StarterOffer";
  static constexpr const char* kRemoveAdsOfferKey = "RemoveAdsOffer";
  static constexpr float kInitialVerificationWaitTime = 0.25f;
  static constexpr const char* kPayAnswerTimeoutSetting = "purchase.payAnswerTimeoutSeconds";
  static constexpr double kDefaultPayAnswerTimeoutSeconds = 120.0;

  PurchaseController();

  // Raised when a purchase begins, before the order is placed.
  engine::Event<ProductTypes> OnPurchaseItemStarted;
  // Raised once per failed purchase; screens show PurchaseFailureMessages at that index.
  engine::Event<PurchaseFailureTypes> OnPurchaseItemFailed;
  // Raised once per delivered purchase (lost orders included).
  PurchaseItemSuccessfulEvent OnPurchaseItemSucceed;
  // The store purchase path's; this edition never raises them.
  engine::Event<> OnPurchaseInitialized;
  engine::Event<> OnPurchaseInitializeFailed;

  // The result of the purchase in progress; SDKManager writes its code from the pay result.
  PurchaseResponseDTO PurchaseResponse;
  // The text shown for each PurchaseFailureTypes value, by value.
  std::array<std::string, 8> PurchaseFailureMessages;

  void Start() override;
  // Releases the outstanding order once its answer is overdue.
  void Update() override;

  // Starts a purchase of a catalogue product; the outcome arrives through the events. A product
  // without a catalogue or purchase-table entry fails at once with ProductUnavailable, without
  // any statistics; one bought while an order is outstanding fails at once with
  // ExistingPurchasePending.
  void BuyProduct(ProductTypes productType);
  // Places the order of a resolved purchase-table entry (the first overload's last step).
  void BuyProduct(const PurchaseItem& product, ProductTypes productType);
  // Finishes the purchase in progress from the code kept in PurchaseResponse: 0 or 113 deliver,
  // 111 fails as PaymentDeclined, anything else as UserCancelled. The order stops being
  // outstanding before the outcome is told, so a handler may buy again.
  void OnVerifyPaymentFinished();
  // Delivers a product the channel reports as paid but undelivered, without "shop_click" and
  // without OnPurchaseItemStarted. False (and nothing delivered) when the product has no catalogue
  // or purchase-table entry, or while an order is outstanding.
  bool HandleLostOrder(ProductTypes productType);

  // "¥" and the price in its shortest form ("¥6", "¥6.5"); empty for an id without a price.
  std::string GetProductPriceString(const std::string& productId) const;
  bool IsInitialized() const { return true; }
  // The app store's information of a subscription pack; none until the store path is built.
  std::optional<SubscriptionInfo> GetSubscriptionInfo(ProductTypes /*productType*/) const { return std::nullopt; }
  // The catalogue entry whose ProductIdGoogle equals the id exactly, or null.
  const StoreProduct* FindStoreProductFromProductId(const std::string& productId) const;
  // The catalogue entry of the type, or null.
  const StoreProduct* FindStoreProduct(ProductTypes productType) const;
  // The whole catalogue in its order.
  const std::vector<StoreProduct>& StoreProducts() const { return _storeProducts; }
  // Grants the product's reward.
  void ClaimPurchasedProducts(const StoreProduct& storeProduct);
  // ---- The app stores' purchase path ----------------------------------------------------------
  // A store purchase is reported with a receipt, waits in a queue, is verified by the backend
  // (/payment/verifyPayment) and only then delivered and confirmed to the store. One verification
  // runs at a time: a report starts one only when none is in flight, otherwise the verification
  // routine takes the queue head once the current one has answered. A failed verification (other
  // than a declined payment) moves the product to the back of the queue; the routine's wait before
  // the next attempt doubles from 0.25 s up to the setting "purchase.maxVerificationWaitSeconds"
  // (3600 s by default), so a paid purchase is always tried again. Receipts are sent to the
  // backend but never written to a log: the support log names a receipt's length and the first 8
  // hex digits of its SHA-256.
  //
  // This edition never starts the store path (InitializePurchasing and OnInitialized are empty),
  // so restores answer false at once; StartStorePath connects it as the store's initialisation
  // would.
  static constexpr const char* kMaxVerificationWaitSetting = "purchase.maxVerificationWaitSeconds";
  static constexpr double kDefaultMaxVerificationWaitSeconds = 3600.0;
  enum class AppStore { Apple, GooglePlay };

  void InitializePurchasing() {}
  void OnInitialized() {}
  void OnInitializeFailed(const std::string& reason);
  // Connects the store path to the platform's purchasing service as `store` and starts the
  // verification routine.
  void StartStorePath(AppStore store);
  // Pre-purchase checks; each failure is logged, raises OnPurchaseItemFailed and answers false.
  bool CheckBuyRequirements(ProductTypes productType);
  bool IsSubscriptionProduct(ProductTypes productType) const;
  // The store's subscription information of a subscription product, or none.
  std::optional<platform::StoreSubscriptionInfo> GetSubscriptionInfo(ProductTypes productType);
  // The store's purchase report: 0 complete, 1 pending.
  int ProcessPurchase(const platform::StoreProductInfo& product);
  void OnPurchaseFailed(const platform::StoreProductInfo* product, PurchaseFailureTypes reason);
  void ProcessWaitingVerificationProductsQueue();
  void VerifyPayment(ProductTypes productType, const platform::StoreProductInfo& product);
  void OnVerifyPaymentRequestFinished(const PurchaseResponseDTO& answer);
  void ConfirmPendingPurchase(const std::optional<platform::StoreProductInfo>& product);
  // Called by the restore buttons; without a store it answers false at once.
  void RestorePurchases(const std::function<void(bool)>& onComplete);
  const std::optional<platform::StoreProductInfo>& GetCurrentProduct() const { return _currentProduct; }
  const StoreProduct* FindStoreProductFromCurrentProduct() const;
  float VerificationWaitTime() const { return _verificationProductsQueueWaitTime; }
  std::size_t WaitingVerificationCount() const { return _waitingVerificationProductsQueue.size(); }
  bool IsVerifying() const { return _isVerifying; }
  // The answer's price as the payer totals take it: a price that is not a finite amount of 0 or
  // more counts as 0.
  static float PriceInUsdOf(const PurchaseResponseDTO& answer);

  // Whether an order waits for its pay result, and whether a result for `payCode` is the one it
  // waits for.
  bool IsOrderOutstanding() const { return _outstandingPayCode.has_value(); }
  bool IsAwaitingPayResult(std::int32_t payCode) const { return _outstandingPayCode == payCode; }
  // Lost orders delivered between these two are saved with one write at the end, and only then
  // told to the screens (in delivery order); see SDKManager::GetLostOrders.
  void BeginLostOrderBatch();
  void EndLostOrderBatch();
  // Whether an order of `payCode` was released after its time-out and may still be answered.
  bool IsReleasedOrder(std::int32_t payCode) const;
  // The late answer of a released order: a success delivers it (once), anything else forgets it.
  void OnReleasedOrderAnswered(std::int32_t payCode, bool paid);
  // The lost-order check delivered an order of `payCode`: a released order of that code is
  // forgotten, so its late answer cannot deliver it a second time.
  void ForgetReleasedOrder(std::int32_t payCode);

 private:
  void ResetVariables();
  bool IsNetworkConnected() const;
  // Closes the popup on screen through its own close action, then runs `onClosed`.
  void CloseActivePopupThenRun(std::function<void()> onClosed);
  const PurchaseItem* FindPurchaseItem(const std::string& productId) const;
  void Deliver(const PurchaseItem& item, std::int32_t code, float price);
  void SendShopEvent(const std::string& attribute, const std::string& productName) const;
  void SupportLog(const std::string& message, bool isError) const;
  void RaiseFailed(PurchaseFailureTypes reason);
  double PayAnswerTimeoutSeconds() const;
  engine::Routine CheckWaitingVerificationProductsQueue();
  void StoreFailure(const std::string& text, PurchaseFailureTypes reason);
  void DoubleVerificationWaitTime();
  bool HasToken() const;

  std::vector<StoreProduct> _storeProducts;
  std::optional<PurchaseItem> _currentPurchaseItem;
  std::optional<std::int32_t> _outstandingPayCode;
  // When the outstanding order was placed, in real seconds since the start.
  double _orderPlacedAt = 0;
  // While lost orders are delivered in one batch: what to tell once the batch is saved.
  std::optional<std::vector<std::function<void()>>> _lostOrderBatch;
  // Orders released after their time-out, oldest first.
  std::vector<PurchaseItem> _releasedOrders;
  bool _isPurchasing = false;
  bool _isVerifying = false;
  bool _isInitializing = false;
  float _verificationProductsQueueWaitTime = kInitialVerificationWaitTime;
  bool _isAppleStore = false;
  bool _isGooglePlayStore = false;
  platform::StorePurchasingService* _storeController = nullptr;
  std::optional<platform::StoreProductInfo> _currentProduct;
  std::deque<platform::StoreProductInfo> _waitingVerificationProductsQueue;
  std::map<std::string, std::string> _appleIntroductoryPriceDict;
  engine::Coroutine _verificationRoutine;
  // Real seconds since the start when the last verification answer came.
  double _lastVerificationAnswerAt = -1e9;

  engine::Ref<NetworkController> _networkController;
  engine::Ref<UserController> _userController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SubscriptionController> _subscriptionController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<PopupController> _popupController;
  VexoLogController _logController{VexoLogLevels::Log, "PurchaseController"};
};

}  // namespace orvane
