/*
 * Sells the catalogue's products along two paths that end in the same reward and profile updates.
 * A channel order goes from BuyProduct to the payment service, its result is judged in
 * OnVerifyPaymentFinished and a paid item goes to Deliver; an order left unanswered too long is
 * released by Update and can still be delivered later. A store purchase arrives in
 * ProcessPurchase, waits in a queue for verification and is settled in
 * OnVerifyPaymentRequestFinished. The paths share _isPurchasing, _isVerifying and the verification
 * wait time. Start has to run first, since it fetches the controllers and clears this state.
 */
#include "game/monetisation/PurchaseController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Hash.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/Popup.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/SDKManager.h"
#include "game/profile/InAppOfferTypes.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rewards/RewardController.h"
#include "platform/channel/ChannelPaymentService.h"
#include "platform/channel/ChannelStatisticsService.h"

namespace orvane {
namespace {
constexpr const char* kShopEvent = "shop";
constexpr const char* kShopClick = "shop_click";
constexpr const char* kShopFinish = "shop_finish";
constexpr float kLifeTimeValueShare = 0.7f;

constexpr const char* kBeginnerBundleId = "orvane.beginnerbundle";
constexpr const char* kRemoveAdsOfferId = "orvane.removeadsoffer";
constexpr const char* kRemoveAdsId = "orvane.removeads";
}  // namespace

PurchaseController::PurchaseController() {
  // clang-format off
  PurchaseFailureMessages = {
      "订单无法处理，请稍候再试。",      // PurchasingUnavailable
      "订单正在处理中，请稍候再试。",    // ExistingPurchasePending
      "产品无法购买，请稍候再试。",      // ProductUnavailable
      "签名无法识别，请稍候再试。",      // SignatureInvalid
      "用户已取消订单。",               // UserCancelled
      "请稍候再试!",                    // PaymentDeclined
      "重复交易，请稍候再试。",          // DuplicateTransaction
      "网络未连接，请打开网络后重试。",  // Unknown
  };
  // clang-format on
  using P = ProductTypes;
  using K = StoreProductTypes;
  // The one id fills both id arguments of the entry. It is also the key into the price table, so a
  // product added here without a row there is refused by BuyProduct as ProductUnavailable.
  auto add = [this](P type, K kind, const char* name, std::int32_t quantity, bool oneTimeOnly, const char* id) {
    _storeProducts.emplace_back(type, kind, name, quantity, oneTimeOnly, id, id);
  };
  add(P::Gold150, K::Consumable, "150 Gold", 150, false, "orvane.gold150");
  add(P::Gold500, K::Consumable, "500 Gold", 500, false, "orvane.gold500");
  add(P::Gold1000, K::Consumable, "1000 Gold", 1000, false, "orvane.gold1000");
  add(P::Gold2000, K::Consumable, "2000 Gold", 2000, false, "orvane.gold2000");
  add(P::Gold4000, K::Consumable, "4000 Gold", 4000, false, "orvane.gold4000");
  add(P::Gold8000, K::Consumable, "8000 Gold", 8000, false, "orvane.gold8000");
  add(P::BeginnerBundle, K::Consumable, "Beginner's Bundle", 1, true, "orvane.beginnerbundle");
  add(P::MasterBundle, K::Consumable, "Master Bundle", 1, false, "orvane.masterbundle");
  add(P::SuperBundle, K::Consumable, "Super Bundle", 1, false, "orvane.superbundle");
  add(P::MegaBundle, K::Consumable, "Mega Bundle", 1, false, "orvane.megabundle");
  add(P::GiantBundle, K::Consumable, "Giant Bundle", 1, false, "orvane.giantbundle");
  add(P::LegendaryBundle, K::Consumable, "Legendary Bundle", 1, false, "orvane.legendarybundle");
  add(P::RemoveAds, K::NonConsumable, "Remove Ads", 1, true, "orvane.removeads");
  add(P::RemoveAdsOffer, K::NonConsumable, "Remove Ads Offer", 1, true, "orvane.removeadsoffer");
  add(P::PiggyBank, K::Consumable, "Piggy Bank", 1, false, "orvane.piggybank");
  add(P::SpecialDayOffer, K::Consumable, "Special Day Offer", 1, true, "orvane.specialdayoffer");
  add(P::IncrementalOffer1, K::Consumable, "Incremental Offer 1", 1, true, "orvane.incrementaloffer1");
  add(P::IncrementalOffer2, K::Consumable, "Incremental Offer 2", 1, true, "orvane.incrementaloffer2");
  add(P::IncrementalOffer3, K::Consumable, "Incremental Offer 3", 1, true, "orvane.incrementaloffer3");
  add(P::IncrementalOffer4, K::Consumable, "Incremental Offer 4", 1, true, "orvane.incrementaloffer4");
  add(P::IncrementalOffer8, K::Consumable, "Incremental Offer 8", 1, true, "orvane.incrementaloffer8");
  add(P::IncrementalOffer9, K::Consumable, "Incremental Offer 9", 1, true, "orvane.incrementaloffer9");
  add(P::IncrementalOffer10, K::Consumable, "Incremental Offer 10", 1, true, "orvane.incrementaloffer10");
  add(P::IncrementalOffer11, K::Consumable, "Incremental Offer 11", 1, true, "orvane.incrementaloffer11");
}

void PurchaseController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _networkController = registry->NetworkController;
    _userController = registry->UserController;
    _syncController = registry->SyncController;
    _advertisementController = registry->AdvertisementController;
    _subscriptionController = registry->SubscriptionController;
    _timeController = registry->TimeController;
    _rewardController = registry->RewardController;
    _supportLogController = registry->SupportLogController;
    _popupController = registry->PopupController;
  }
  ResetVariables();
  PurchaseResponse = PurchaseResponseDTO{};
}

double PurchaseController::PayAnswerTimeoutSeconds() const {
  const double seconds = engine::Settings::GetDouble(kPayAnswerTimeoutSetting, kDefaultPayAnswerTimeoutSeconds);
  // A setting that is not finite or not above zero gives way to the default. With NaN or 0 the
  // "still waiting" comparison in Update would be false, and an order would be released on the
  // next update.
  return std::isfinite(seconds) && seconds > 0 ? seconds : kDefaultPayAnswerTimeoutSeconds;
}

// Gives up waiting for a channel order once the timeout has passed, so that the player can buy
// again. With a timeout of 60 seconds and an order placed at 100, updates before 160 return early
// and the first one from 160 on releases it.
void PurchaseController::Update() {
  if (!_outstandingPayCode || !_currentPurchaseItem) return;
  if (engine::Time::RealtimeSinceStartup() - _orderPlacedAt < PayAnswerTimeoutSeconds()) return;
  const PurchaseItem order = *_currentPurchaseItem;
  SupportLog(engine::Format("The answer for the order of pay code {0} did not come in time; the order is released and "
                            "a late answer still delivers it",
                            order.Code),
             true);
  _releasedOrders.push_back(order);
  _isPurchasing = false;
  _currentPurchaseItem.reset();
  _outstandingPayCode.reset();
  PurchaseResponse.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::PaymentValidationFailed);
  // The channel may list the order as lost meanwhile: the next menu start looks again.
  SDKManager::CheckLostOrdersAgain();
  // Raised last: a handler may call BuyProduct straight away, and with the pay code cleared that
  // new order is not refused.
  RaiseFailed(PurchaseFailureTypes::ExistingPurchasePending);
}

bool PurchaseController::IsReleasedOrder(std::int32_t payCode) const {
  return std::any_of(_releasedOrders.begin(), _releasedOrders.end(),
                     [payCode](const PurchaseItem& item) { return item.Code == payCode; });
}

// Removes one entry, the oldest with this code. If the same product was ordered and released
// twice, the second entry stays for its own answer.
void PurchaseController::ForgetReleasedOrder(std::int32_t payCode) {
  const auto it = std::find_if(_releasedOrders.begin(), _releasedOrders.end(),
                               [payCode](const PurchaseItem& item) { return item.Code == payCode; });
  if (it != _releasedOrders.end()) _releasedOrders.erase(it);
}

// Settles a late answer for an order Update gave up on. The current order's fields are not
// touched, so a newer purchase can be running meanwhile. An unknown pay code returns without
// effect.
void PurchaseController::OnReleasedOrderAnswered(std::int32_t payCode, bool paid) {
  const auto it = std::find_if(_releasedOrders.begin(), _releasedOrders.end(),
                               [payCode](const PurchaseItem& item) { return item.Code == payCode; });
  if (it == _releasedOrders.end()) return;
  const PurchaseItem item = *it;
  // Taken off the list before delivery, so a repeated answer, even one that arrives while a
  // success handler runs, finds this entry gone and cannot deliver it again.
  _releasedOrders.erase(it);
  if (!paid) {
    SupportLog(engine::Format("The late answer for the released order of pay code {0} is not a payment", payCode),
               false);
    // No failure is raised here: Update already raised ExistingPurchasePending when it released
    // the order.
    return;
  }
  SupportLog(engine::Format("The late answer for the released order of pay code {0} delivers it", payCode), false);
  // The price comes from the stored item because PurchaseResponse may by now describe a newer
  // order.
  Deliver(item, static_cast<std::int32_t>(ReturnCodes::OK), item.Price);
}

void PurchaseController::ResetVariables() {
  _isPurchasing = false;
  _isVerifying = false;
  _isInitializing = false;
  _currentPurchaseItem.reset();
  _outstandingPayCode.reset();
  _verificationProductsQueueWaitTime = kInitialVerificationWaitTime;
}

// The result points into _storeProducts, so it holds as long as that list is unchanged; Deliver
// takes a copy before it calls out. Null means the type is not in the catalogue.
const StoreProduct* PurchaseController::FindStoreProduct(ProductTypes productType) const {
  for (const StoreProduct& product : _storeProducts) {
    if (product.ProductType == productType) return &product;
  }
  return nullptr;
}

const StoreProduct* PurchaseController::FindStoreProductFromProductId(const std::string& productId) const {
  for (const StoreProduct& product : _storeProducts) {
    if (product.ProductIdGoogle == productId) return &product;
  }
  return nullptr;
}

const PurchaseItem* PurchaseController::FindPurchaseItem(const std::string& productId) const {
  const PurchaseItemTable& table = CommonUtil::PurchaseItems();
  const auto found = table.find(productId);
  return found != table.end() ? &found->second : nullptr;
}

std::string PurchaseController::GetProductPriceString(const std::string& productId) const {
  const PurchaseItem* item = FindPurchaseItem(productId);
  return item != nullptr ? "¥" + engine::FormatFloat(item->Price) : std::string();
}

bool PurchaseController::IsNetworkConnected() const {
  const NetworkController* network = _networkController.Get();
  return network != nullptr && network->IsNetworkConnected();
}

// Entry point for channel orders. A product without a catalogue or price entry, or an order still
// running, fails before anything is announced. Otherwise the click is reported, the start is
// raised and, with network, the order is placed. Results arrive through the events, and a failure
// can be raised before this returns.
void PurchaseController::BuyProduct(ProductTypes productType) {
  const StoreProduct* product = FindStoreProduct(productType);
  const PurchaseItem* item = product != nullptr ? FindPurchaseItem(product->ProductIdGoogle) : nullptr;
  if (item == nullptr) {
    _logController.Log(VexoLogLevels::Warning, "No catalogue or price entry for " + ToString(productType));
    RaiseFailed(PurchaseFailureTypes::ProductUnavailable);
    return;
  }
  // One order at a time: there is room for a single current item and pay code, and a second order
  // would overwrite those of the first.
  if (_outstandingPayCode) {
    SupportLog(engine::Format("Purchase of {0} refused: the order of pay code {1} is still in progress",
                              ToString(productType), *_outstandingPayCode),
               false);
    RaiseFailed(PurchaseFailureTypes::ExistingPurchasePending);
    return;
  }
  const PurchaseItem order = *item;
  SendShopEvent(kShopClick, product->ProductName);
  VexoActionExtension::SafeInvoke(OnPurchaseItemStarted, productType);
  // Checked after the start was raised, so listeners see a start followed by a failure. The popup
  // is closed first and the failure comes after it; Unknown is the reason whose message asks the
  // player to turn the network on.
  if (!IsNetworkConnected()) {
    engine::Ref<PurchaseController> self(this);
    CloseActivePopupThenRun([self] {
      if (PurchaseController* controller = self.Get()) controller->RaiseFailed(PurchaseFailureTypes::Unknown);
    });
    return;
  }
  BuyProduct(order, productType);
}

void PurchaseController::BuyProduct(const PurchaseItem& product, ProductTypes productType) {
  // The state is complete before Order is called, so an answer given within that call already
  // finds the item, the pay code and the start time.
  _isPurchasing = true;
  PurchaseResponse.productType = productType;
  // This takes the table price, the same figure GetProductPriceString puts after the ¥ sign, and
  // OnVerifyPaymentFinished reads it back as the amount to add to the payer's totals.
  PurchaseResponse.priceInUsd = product.Price;
  // A failing code stands until an answer replaces it: if OnVerifyPaymentFinished ran without one,
  // nothing would be delivered and UserCancelled would be raised.
  PurchaseResponse.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::InternalServerError);
  _currentPurchaseItem = product;
  _outstandingPayCode = product.Code;
  _orderPlacedAt = engine::Time::RealtimeSinceStartup();
  platform::ChannelPaymentService::Current().Order(
      product.Code, [](std::int32_t status, std::int32_t payCode, const std::string& userData) {
        SDKManager::OnPaySuccess(status, payCode, userData);
      });
}

// There are three outcomes. With no active popup onClosed runs at once; if the popup goes away by
// its own close action, onClosed runs right after; otherwise PopupController closes it and is
// handed onClosed.
void PurchaseController::CloseActivePopupThenRun(std::function<void()> onClosed) {
  PopupController* popups = _popupController.Get();
  engine::Ref<Popup> active(popups != nullptr ? popups->GetCurrentActivePopup() : nullptr);
  if (!active) {
    onClosed();
    return;
  }
  // The popup's own close action first, so what its close leads to (a queued popup, its caller's
  // continuation, the overlay) still happens; only a popup that does not close by it is closed here.
  if (!active->IsPopupAlreadyClosed()) active->OnCloseButtonClicked();
  // The reference is tested again because the close action may have destroyed the popup. A
  // different active popup, for instance one that was queued behind it, also counts as closed and
  // is left open.
  if (!active || popups->GetCurrentActivePopup() != active.Get()) {
    onClosed();
    return;
  }
  popups->CloseActivePopup(!active->IsPopupAlreadyClosed(), std::move(onClosed));
}

// Settles the current channel order by PurchaseResponse.serverReturnCode, which has to be set
// beforehand. HandleLostOrder enters here as well, with a code of OK. Success hands the item to
// Deliver, a failing code ends in OnPurchaseItemFailed.
void PurchaseController::OnVerifyPaymentFinished() {
  const std::int32_t code = PurchaseResponse.serverReturnCode;
  const float waitTime = _verificationProductsQueueWaitTime;
  const float price = PurchaseResponse.priceInUsd;
  // Moving out of an optional leaves it engaged, so the reset below is still needed for Update and
  // the next order to find no item.
  const std::optional<PurchaseItem> item = std::move(_currentPurchaseItem);
  // The order is over before anything hears of it, so a handler may start the next one (and the
  // store path's checks and routine are not held up by a finished channel order).
  _isPurchasing = false;
  _isVerifying = false;
  _currentPurchaseItem.reset();
  _outstandingPayCode.reset();
  // The code returns to a failing value so that a second call without a new answer cannot read the
  // old OK.
  PurchaseResponse.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::PaymentValidationFailed);

  if (code == static_cast<std::int32_t>(ReturnCodes::OK) ||
      code == static_cast<std::int32_t>(ReturnCodes::AlreadyPurchased)) {
    const std::string line = engine::Format("Verification Success! Code: {0} - Waiting Time: {1}", code, waitTime);
    _logController.Log(VexoLogLevels::Log, line);
    SupportLog(line, false);
    _verificationProductsQueueWaitTime = kInitialVerificationWaitTime;
    if (!item) {
      SupportLog("A verified payment without a purchase in progress: nothing is delivered", true);
      return;
    }
    Deliver(*item, code, price);
    return;
  }
  const std::string line = engine::Format("Verification Fail! Error: {0} - Waiting Time: {1}",
                                          ToString(static_cast<ReturnCodes>(code)), waitTime);
  _logController.Log(VexoLogLevels::Error, line);
  SupportLog(line, true);
  _verificationProductsQueueWaitTime *= 2;
  // A rejected payment becomes PaymentDeclined; other failing codes, including the
  // InternalServerError that BuyProduct starts with, become UserCancelled.
  RaiseFailed(code == static_cast<std::int32_t>(ReturnCodes::PaymentValidationFailed)
                  ? PurchaseFailureTypes::PaymentDeclined
                  : PurchaseFailureTypes::UserCancelled);
}

// Grants a paid item and records it, for current, lost and released orders alike. The order is
// fixed: reward, profile, save, then the listeners, so handlers find the purchase already
// recorded. `price` is the amount added to the payer's totals, while the event also reports
// item.Price as the amount charged. A price of 6.5 raises the payment total by 6.5 and the
// lifetime value by about 4.55.
void PurchaseController::Deliver(const PurchaseItem& item, std::int32_t code, float price) {
  const StoreProduct* entry = FindStoreProductFromProductId(item.ID);
  if (entry == nullptr) {
    SupportLog("A paid order of " + item.ID + ", which the catalogue does not hold: nothing is delivered", true);
    RaiseFailed(PurchaseFailureTypes::ProductUnavailable);
    return;
  }
  const StoreProduct product = *entry;
  ClaimPurchasedProducts(product);
  if (UserController* user = _userController.Get()) {
    user->LogUserDataSimplify();
    user->SetIsPayer(true);
    user->AddTotalPaymentAmount(price);
    user->AddTotalLifeTimeValue(price * kLifeTimeValueShare);
    user->AddProductTypeToPurchasedProductTypes(product.ProductType);
    if (TimeController* time = _timeController.Get()) user->SetLastPurchaseTimestamp(time->GetClientUTCTimestamp());
    if (item.ID == kBeginnerBundleId) {
      engine::Preferences::SetInt(kStarterOfferKey, 1);
      user->SetCurrentInAppOfferType(InAppOfferTypes::StarterOffer);
    } else if (item.ID == kRemoveAdsOfferId) {
      engine::Preferences::SetInt(kRemoveAdsOfferKey, 1);
      user->SetCurrentInAppOfferType(InAppOfferTypes::RemoveAdsOffer);
    } else if (item.ID == kRemoveAdsId) {
      engine::Preferences::SetInt(kRemoveAdsOfferKey, 1);
    }
  } else {
    SupportLog("No profile store: the purchase of " + item.ID + " is not recorded", true);
  }
  // Captures the order by value, because inside a lost-order batch it runs after Deliver has
  // returned, when references to the parameters would dangle.
  auto tell = [this, product, item, code, price] {
    if (OnPurchaseItemSucceed.HasSubscribers()) {
      // The amount as the decimal the price reads as ("6.5", not 6.5000000...).
      const double amount = engine::ParseDouble(engine::RoundTripText(item.Price)).value_or(item.Price);
      // Eight values, more than SafeInvoke carries: the same raise, written out.
      OnPurchaseItemSucceed.Invoke(product.ProductType, item.ID, std::string(), std::string(),
                                   engine::FormatInteger(item.Code), amount, price,
                                   code == static_cast<std::int32_t>(ReturnCodes::AlreadyPurchased));
    }
    SendShopEvent(kShopFinish, product.ProductName);
  };
  if (_lostOrderBatch) {
    // Told after the batch's one save (EndLostOrderBatch).
    _lostOrderBatch->push_back(std::move(tell));
    return;
  }
  // The purchase is on disk before anything hears it is done.
  if (UserController* user = _userController.Get()) user->FlushPendingSaveToDisk();
  tell();
}

void PurchaseController::BeginLostOrderBatch() {
  if (!_lostOrderBatch) _lostOrderBatch.emplace();
}

// Saves once for the whole batch, then raises the held events in the order of delivery. Three lost
// orders thus take one flush followed by three success events. Without an open batch it does
// nothing.
void PurchaseController::EndLostOrderBatch() {
  if (!_lostOrderBatch) return;
  // The list is moved out and the batch closed before the events run; a handler that causes
  // another delivery is then told directly instead of growing the list being walked.
  std::vector<std::function<void()>> told = std::move(*_lostOrderBatch);
  _lostOrderBatch.reset();
  if (UserController* user = _userController.Get()) user->FlushPendingSaveToDisk();
  for (auto& tell : told) {
    // A throwing handler is logged and the loop goes on, so the remaining orders are still
    // announced.
    try {
      tell();
    } catch (...) {
      engine::Debug::LogCurrentException("purchase success handler");
    }
  }
}

// Delivers an order that was paid but not handed over, by filling in the state of an answered
// order and settling it. True means it was passed on for delivery; false means it was left alone,
// for lack of an entry or because another order is running.
bool PurchaseController::HandleLostOrder(ProductTypes productType) {
  const StoreProduct* product = FindStoreProduct(productType);
  const PurchaseItem* item = product != nullptr ? FindPurchaseItem(product->ProductIdGoogle) : nullptr;
  if (item == nullptr) {
    SupportLog("A lost order of " + ToString(productType) + " has no catalogue or price entry; it is not delivered",
               true);
    return false;
  }
  // Going on would replace the running order's item and then clear it, leaving that order's answer
  // with nothing to deliver.
  if (_outstandingPayCode) {
    SupportLog("A lost order of " + ToString(productType) + " waits for the order in progress", false);
    return false;
  }
  _isPurchasing = true;
  PurchaseResponse.productType = productType;
  PurchaseResponse.priceInUsd = item->Price;
  _currentPurchaseItem = *item;
  PurchaseResponse.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::OK);
  OnVerifyPaymentFinished();
  return true;
}

void PurchaseController::ClaimPurchasedProducts(const StoreProduct& storeProduct) {
  _logController.Log(VexoLogLevels::Warning, "Claiming -> " + ToString(storeProduct.ProductType));
  SupportLog("Claim Purchased Products!", false);
  RewardController* reward = _rewardController.Get();
  if (reward == nullptr) {
    SupportLog("No reward controller: the reward of " + ToString(storeProduct.ProductType) + " is not granted", true);
    return;
  }
  reward->ClaimPurchaseReward(reward->CalculatePurchaseReward(storeProduct.ProductType));
}

// ---- The app stores' purchase path ------------------------------------------------------------

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

const char* AnswerName(platform::StoreAnswer answer) {
  switch (answer) {
    case platform::StoreAnswer::Yes: return "True";
    case platform::StoreAnswer::No: return "False";
    case platform::StoreAnswer::Unsupported: break;
  }
  return "Unsupported";
}

// What the logs say of a receipt: its length and a short fingerprint, never the receipt itself.
std::string ReceiptSummary(const std::string& receipt) {
  // Eight hex digits stand for the first four bytes of the hash, enough to tell whether two log
  // lines speak of the same receipt.
  return engine::Format("{0} bytes, sha256 {1}", receipt.size(), engine::Sha256Hex(receipt).substr(0, 8));
}
}  // namespace

// NaN, infinity and negative prices count as 0, while 4.99 stays 4.99. A NaN added to the payer's
// totals would turn them into NaN for good.
float PurchaseController::PriceInUsdOf(const PurchaseResponseDTO& answer) {
  return std::isfinite(answer.priceInUsd) && answer.priceInUsd >= 0 ? answer.priceInUsd : 0.0f;
}

bool PurchaseController::HasToken() const {
  const UserController* user = _userController.Get();
  return user != nullptr && !user->Token.empty();
}

void PurchaseController::OnInitializeFailed(const std::string& reason) {
  const std::string line = "OnInitializeFailed InitializationFailureReason:" + reason;
  _logController.Log(VexoLogLevels::Log, line);
  SupportLog(line, true);
  _isInitializing = false;
  VexoActionExtension::SafeInvoke(OnPurchaseInitializeFailed);
}

// Connects the app store and starts the queue routine. The listener is set before
// OnPurchaseInitialized is raised, so a purchase begun by one of its handlers can already be
// reported.
void PurchaseController::StartStorePath(AppStore store) {
  _storeController = &platform::StorePurchasingService::Current();
  _isAppleStore = store == AppStore::Apple;
  _isGooglePlayStore = store == AppStore::GooglePlay;
  engine::Ref<PurchaseController> self(this);
  _storeController->SetPurchaseListener([self](const platform::StoreProductInfo& product) {
    PurchaseController* controller = self.Get();
    // If the controller is gone the store gets 1, the value ProcessPurchase returns for pending,
    // so the purchase stays unconfirmed.
    return controller != nullptr ? controller->ProcessPurchase(product) : 1;
  });
  // Stopped first, so that a second call does not leave two routines working on one queue.
  StopCoroutine(_verificationRoutine);
  _verificationRoutine = StartCoroutine(CheckWaitingVerificationProductsQueue());
  VexoActionExtension::SafeInvoke(OnPurchaseInitialized);
}

// Tells whether a store purchase may start. The first check that fails logs its reason, raises
// OnPurchaseItemFailed and returns false, so the caller need not report it again. Passing the
// checks does not mark a purchase as started.
bool PurchaseController::CheckBuyRequirements(ProductTypes productType) {
  auto fail = [this](const char* text, PurchaseFailureTypes reason, bool warning) {
    _logController.Log(warning ? VexoLogLevels::Warning : VexoLogLevels::Log, text);
    SupportLog(text, true);
    RaiseFailed(reason);
    return false;
  };
  if (!IsNetworkConnected()) {
    return fail("CheckBuyRequirements -> No Internet Connection!", PurchaseFailureTypes::PurchasingUnavailable, false);
  }
  if (!HasToken()) return fail("CheckBuyRequirements -> No Token!", PurchaseFailureTypes::PurchasingUnavailable, false);
  if (_isPurchasing) {
    return fail("CheckBuyRequirements -> Other Product Buying!", PurchaseFailureTypes::ExistingPurchasePending, true);
  }
  const StoreProduct* entry = FindStoreProduct(productType);
  if (entry == nullptr) {
    return fail("CheckBuyRequirements -> Invalid Product Type!", PurchaseFailureTypes::ProductUnavailable, true);
  }
  if (!IsSubscriptionProduct(productType)) return true;
  const auto info = GetSubscriptionInfo(productType);
  // A clear Yes blocks the purchase. No, Unsupported and missing information let it go on to the
  // next check.
  if (info && info->isSubscribed == platform::StoreAnswer::Yes) {
    return fail("CheckBuyRequirements -> Already Have Subscription!", PurchaseFailureTypes::ProductUnavailable, true);
  }
  // A subscription that was paid for but still awaits verification blocks a second one too, so the
  // queue is searched as well as the store's information.
  for (const platform::StoreProductInfo& waiting : _waitingVerificationProductsQueue) {
    const StoreProduct* waitingEntry = FindStoreProductFromProductId(waiting.productId);
    if (waitingEntry != nullptr && IsSubscriptionProduct(waitingEntry->ProductType)) {
      return fail("CheckBuyRequirements -> Already Have Subscription!", PurchaseFailureTypes::ProductUnavailable, true);
    }
  }
  return true;
}

bool PurchaseController::IsSubscriptionProduct(ProductTypes productType) const {
  const StoreProduct* entry = FindStoreProduct(productType);
  return entry != nullptr && entry->StoreProductType == StoreProductTypes::Subscription;
}

// Empty for a product that is no subscription, is not for sale or has no receipt, and when the
// store has no answer or throws a standard exception. The caller thus sees one "unknown" result
// for these cases.
std::optional<platform::StoreSubscriptionInfo> PurchaseController::GetSubscriptionInfo(ProductTypes productType) {
  if (!IsSubscriptionProduct(productType) || _storeController == nullptr) return std::nullopt;
  const StoreProduct* entry = FindStoreProduct(productType);
  const auto product = _storeController->ProductWithId(entry->ProductIdGoogle);
  if (!product || !product->availableToPurchase || !product->hasReceipt) return std::nullopt;
  try {
    const auto intro = _appleIntroductoryPriceDict.find(product->productId);
    const auto info = _storeController->GetSubscriptionInfo(
        *product, intro != _appleIntroductoryPriceDict.end() ? intro->second : std::string());
    if (!info) {
      _logController.Log(VexoLogLevels::Log, "The subscription information of this product could not be retrieved.");
      return std::nullopt;
    }
    _logController.Log(VexoLogLevels::Warning,
                       engine::Format("Is Subscribed -> {0} - Is Expired -> {1} - Is Cancelled -> {2} - Remaining "
                                      "Time -> {3} - Expire Date -> {4}",
                                      AnswerName(info->isSubscribed), AnswerName(info->isExpired),
                                      AnswerName(info->isCancelled), info->remainingSeconds, info->expireDate));
    return info;
  } catch (const std::exception& e) {
    _logController.Log(
        VexoLogLevels::Error,
        std::string("The subscription information of this product could not be retrieved because of -> ") + e.what());
    return std::nullopt;
  }
}

// Takes a purchase the store reports. Both outcomes return pending; the purchase is closed later
// through ConfirmPendingPurchase, after its verification. An accepted product joins the back of
// the queue and, if no verification is running, the head is sent at once, without the routine's
// waiting time.
int PurchaseController::ProcessPurchase(const platform::StoreProductInfo& product) {
  constexpr int kPending = 1;
  _isPurchasing = false;
  const std::string definition = "OnProcessPurchase -> Definition ID: " + product.productId;
  _logController.Log(VexoLogLevels::Warning, definition);
  SupportLog(definition, false);
  const char* failure = nullptr;
  PurchaseFailureTypes reason = PurchaseFailureTypes::Unknown;
  if (!product.hasReceipt) {
    failure = "No Receipt";
  } else if (!product.availableToPurchase) {
    failure = "Not Available To Purchase";
    reason = PurchaseFailureTypes::PurchasingUnavailable;
  } else if (FindStoreProductFromProductId(product.productId) == nullptr) {
    failure = "Invalid Store Product";
    reason = PurchaseFailureTypes::ProductUnavailable;
  }
  if (failure != nullptr) {
    _logController.Log(VexoLogLevels::Error, failure);
    SupportLog(failure, true);
    RaiseFailed(reason);
    if (!_waitingVerificationProductsQueue.empty() && !_isVerifying) ProcessWaitingVerificationProductsQueue();
    return kPending;
  }
  const std::string line =
      engine::Format("OnProcessPurchase: {0} - Receipt: {1}", product.productId, ReceiptSummary(product.receipt));
  _logController.Log(VexoLogLevels::Log, line);
  SupportLog(line, false);
  _waitingVerificationProductsQueue.push_back(product);
  // One verification at a time: with one in flight the routine takes the head after its answer.
  if (!_isVerifying) ProcessWaitingVerificationProductsQueue();
  return kPending;
}

void PurchaseController::OnPurchaseFailed(const platform::StoreProductInfo* product, PurchaseFailureTypes reason) {
  _logController.Log(VexoLogLevels::Warning,
                     engine::Format("OnPurchaseFailed -> {0} - {1}",
                                    product != nullptr ? product->productId : std::string(), ToString(reason)));
  _isPurchasing = false;
  RaiseFailed(reason);
}

// Starts verifying the head of the queue, which stays in place until the answer removes it. New
// purchases join at the back, so while _isVerifying is set the head and _currentProduct are the
// same product.
void PurchaseController::ProcessWaitingVerificationProductsQueue() {
  if (_waitingVerificationProductsQueue.empty()) return;
  _isVerifying = true;
  _currentProduct = _waitingVerificationProductsQueue.front();
  const StoreProduct* entry = FindStoreProductFromProductId(_currentProduct->productId);
  if (entry == nullptr) {
    // Checked when it was queued; a product that lost its entry cannot be verified or delivered.
    SupportLog("A queued store product without a catalogue entry is dropped: " + _currentProduct->productId, true);
    _waitingVerificationProductsQueue.pop_front();
    _isVerifying = false;
    _currentProduct.reset();
    return;
  }
  VerifyPayment(entry->ProductType, *_currentProduct);
}

// Sends the receipt to the server. Without a network controller an answer with default values is
// processed on the spot, so that _isVerifying does not stay set and block the queue.
void PurchaseController::VerifyPayment(ProductTypes productType, const platform::StoreProductInfo& product) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    OnVerifyPaymentRequestFinished(PurchaseResponseDTO{});
    return;
  }
  engine::Ref<PurchaseController> self(this);
  network->VerifyPaymentRequest(productType, product.productId, product.isoCurrencyCode,
                                static_cast<float>(product.localizedPrice), product.receipt,
                                [self](const PurchaseResponseDTO& answer) {
                                  if (PurchaseController* controller = self.Get()) {
                                    controller->OnVerifyPaymentRequestFinished(answer);
                                  }
                                });
}

// Doubles the pause before the next attempt up to a limit: with a limit of 60, a wait of 40
// becomes 60, not 80. A limit that is not finite or lies below the initial wait is replaced by the
// default.
void PurchaseController::DoubleVerificationWaitTime() {
  double limit = engine::Settings::GetDouble(kMaxVerificationWaitSetting, kDefaultMaxVerificationWaitSeconds);
  if (!std::isfinite(limit) || limit < kInitialVerificationWaitTime) limit = kDefaultMaxVerificationWaitSeconds;
  _verificationProductsQueueWaitTime =
      static_cast<float>(std::min(limit, static_cast<double>(_verificationProductsQueueWaitTime) * 2.0));
}

// Settles the product under verification. Success confirms it with the store and grants it;
// PaymentValidationFailed confirms it without a reward; other failing codes put it back for
// another attempt.
void PurchaseController::OnVerifyPaymentRequestFinished(const PurchaseResponseDTO& answer) {
  const std::int32_t code = answer.serverReturnCode;
  const float waitTime = _verificationProductsQueueWaitTime;
  const std::optional<platform::StoreProductInfo> product = _currentProduct;
  // Noted for ignored answers too; the queue routine measures its next attempt from this moment.
  _lastVerificationAnswerAt = engine::Time::RealtimeSinceStartup();
  // Covers an answer that arrives twice: after the first one _currentProduct is empty, and popping
  // the queue again would remove a product that has not been verified.
  if (!product || _waitingVerificationProductsQueue.empty()) {
    SupportLog(engine::Format("A verification answer (code {0}) without a product under verification is ignored", code),
               true);
    _isVerifying = false;
    _currentProduct.reset();
    return;
  }
  if (code == static_cast<std::int32_t>(ReturnCodes::OK) ||
      code == static_cast<std::int32_t>(ReturnCodes::AlreadyPurchased)) {
    const std::string line = engine::Format("Verification Success! Code: {0} - Waiting Time: {1}", code, waitTime);
    _logController.Log(VexoLogLevels::Log, line);
    SupportLog(line, false);
    _verificationProductsQueueWaitTime = kInitialVerificationWaitTime;
    _waitingVerificationProductsQueue.pop_front();
    const StoreProduct* found = FindStoreProductFromProductId(product->productId);
    ConfirmPendingPurchase(product);
    if (found != nullptr) {
      const StoreProduct entry = *found;
      ClaimPurchasedProducts(entry);
      const float price = PriceInUsdOf(answer);
      if (price != answer.priceInUsd) {
        SupportLog(
            engine::Format("The verification answer's price {0} is not an amount; it counts as 0", answer.priceInUsd),
            true);
      }
      if (UserController* user = _userController.Get()) {
        user->LogUserDataSimplify();
        user->SetIsPayer(true);
        user->AddTotalPaymentAmount(price);
        user->AddTotalLifeTimeValue(price * kLifeTimeValueShare);
        user->AddProductTypeToPurchasedProductTypes(entry.ProductType);
        if (TimeController* time = _timeController.Get()) user->SetLastPurchaseTimestamp(time->GetClientUTCTimestamp());
        // The purchase is on disk before anything hears it is done.
        user->FlushPendingSaveToDisk();
      }
      // Both are cleared before the event, so a handler can start the next verification. The
      // return below then skips the closing resets, which would wipe out that new state.
      _isVerifying = false;
      _currentProduct.reset();
      if (OnPurchaseItemSucceed.HasSubscribers()) {
        OnPurchaseItemSucceed.Invoke(entry.ProductType, product->productId, product->transactionId, product->receipt,
                                     product->isoCurrencyCode, product->localizedPrice, price,
                                     code == static_cast<std::int32_t>(ReturnCodes::AlreadyPurchased));
      }
      return;
    }
    SupportLog("A verified store product without a catalogue entry: nothing is delivered", true);
  } else {
    const std::string line = engine::Format("Verification Fail! Error: {0} - Waiting Time: {1}",
                                            ToString(static_cast<ReturnCodes>(code)), waitTime);
    _logController.Log(VexoLogLevels::Error, line);
    SupportLog(line, true);
    DoubleVerificationWaitTime();
    _waitingVerificationProductsQueue.pop_front();
    _isVerifying = false;
    _currentProduct.reset();
    // This refusal is final: the product is confirmed with the store and not queued again. The
    // other failing codes leave it unconfirmed, since it is still to be verified.
    if (code == static_cast<std::int32_t>(ReturnCodes::PaymentValidationFailed)) {
      ConfirmPendingPurchase(product);
      RaiseFailed(PurchaseFailureTypes::PaymentDeclined);
    } else {
      // Tried again later, from the back of the queue.
      _waitingVerificationProductsQueue.push_back(*product);
      RaiseFailed(PurchaseFailureTypes::SignatureInvalid);
    }
  }
  _isVerifying = false;
  _currentProduct.reset();
}

// Tells the store that the purchase is finished. Nothing is sent for a product without a receipt
// or while no store is connected.
void PurchaseController::ConfirmPendingPurchase(const std::optional<platform::StoreProductInfo>& product) {
  if (!product || !product->hasReceipt || _storeController == nullptr) return;
  const std::string line = "ConfirmPendingPurchase -> " + product->productId;
  _logController.Log(VexoLogLevels::Warning, line);
  SupportLog(line, false);
  _storeController->ConfirmPendingPurchase(*product);
}

const StoreProduct* PurchaseController::FindStoreProductFromCurrentProduct() const {
  return _currentProduct ? FindStoreProductFromProductId(_currentProduct->productId) : nullptr;
}

// Works through the queue for as long as the coroutine runs: it waits for the conditions one after
// another, pauses for the wait time, then verifies the head. A product put back after a failure
// comes round again here, after the longer pause.
engine::Routine PurchaseController::CheckWaitingVerificationProductsQueue() {
  while (true) {
    co_await engine::WaitWhile{[this] { return _isInitializing; }};
    co_await engine::WaitWhile{[this] { return _isPurchasing; }};
    co_await engine::WaitWhile{[this] { return _isVerifying; }};
    co_await engine::WaitWhile{[this] { return _waitingVerificationProductsQueue.empty(); }};
    co_await engine::WaitWhile{[this] { return !IsNetworkConnected(); }};
    co_await engine::WaitWhile{[this] { return !HasToken(); }};
    co_await engine::WaitWhile{[this] {
      const SyncController* sync = _syncController.Get();
      return sync != nullptr && sync->IsSyncInProgress();
    }};
    co_await engine::WaitForSecondsRealtime{_verificationProductsQueueWaitTime};
    // An answer that came during the wait (of a verification a report started) sets the next
    // attempt the wait time after that answer.
    for (double left =
             _lastVerificationAnswerAt + _verificationProductsQueueWaitTime - engine::Time::RealtimeSinceStartup();
         left > 0 && !_isVerifying;
         left = _lastVerificationAnswerAt + _verificationProductsQueueWaitTime - engine::Time::RealtimeSinceStartup()) {
      // With a wait time of 20 and an answer at 100, there are 16 seconds left at 104. The loop
      // works this out again after the sleep, because another answer may have come meanwhile and
      // changed the wait time.
      co_await engine::WaitForSecondsRealtime{static_cast<float>(left)};
    }
    // The waits took time: what they waited for is looked at once more, so a verification never
    // starts without a token or network, during an upload, or beside one a report started.
    if (_isInitializing || _isPurchasing || _isVerifying || _waitingVerificationProductsQueue.empty() ||
        !IsNetworkConnected() || !HasToken() || (_syncController && _syncController->IsSyncInProgress())) {
      continue;
    }
    ProcessWaitingVerificationProductsQueue();
    // Gives a frame back even when the head was dropped at once and _isVerifying is already false
    // again.
    co_await engine::NextFrame{};
  }
}

// Asks the connected store to restore earlier purchases and reports the outcome through
// onComplete. StartStorePath has to come first: with no store connected, the last branch reports
// false before this method returns.
void PurchaseController::RestorePurchases(const std::function<void(bool)>& onComplete) {
  SupportLog(engine::Format("Restore Purchased Clicked. Is Apple Store: {0} - Is Google Play Store: {1}",
                            TrueFalse(_isAppleStore), TrueFalse(_isGooglePlayStore)),
             false);
  engine::Ref<PurchaseController> self(this);
  // The caller's callback is held by value and runs even if this controller is gone by then; just
  // the logging depends on `self`.
  auto onRestored = [self, onComplete](bool success) {
    if (PurchaseController* controller = self.Get()) {
      const std::string line = std::string("RestorePurchases continuing: ") + TrueFalse(success) +
                               ". If no further messages, no purchases available to restore.";
      controller->_logController.Log(VexoLogLevels::Log, line);
      controller->SupportLog(line, false);
    }
    VexoActionExtension::SafeInvoke(onComplete, success);
  };
  if (_isAppleStore && _storeController != nullptr) {
    _logController.Log(VexoLogLevels::Log, "RestorePurchases started ...");
    SupportLog("RestorePurchases started ...", false);
    _storeController->RestoreTransactionsApple(onRestored);
  } else if (_isGooglePlayStore && _storeController != nullptr) {
    _storeController->RestoreGooglePlay(onRestored);
  } else {
    const std::string line =
        "RestorePurchases FAIL. Not supported on this platform. Current = " + engine::Application::Platform();
    _logController.Log(VexoLogLevels::Error, line);
    SupportLog(line, true);
    VexoActionExtension::SafeInvoke(onComplete, false);
  }
}

void PurchaseController::SendShopEvent(const std::string& attribute, const std::string& productName) const {
  platform::ChannelStatisticsService::Current().CustomEvent(kShopEvent, {{attribute, productName}});
}

// Errors still reach the engine's log when there is no support log; plain messages are dropped
// then.
void PurchaseController::SupportLog(const std::string& message, bool isError) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(PurchaseController), isError ? SupportLogType::ERROR : SupportLogType::INFO);
  } else if (isError) {
    engine::Debug::LogError("PurchaseController: " + message);
  }
}

void PurchaseController::RaiseFailed(PurchaseFailureTypes reason) {
  VexoActionExtension::SafeInvoke(OnPurchaseItemFailed, reason);
}

}  // namespace orvane
