/*
 * Keeps the player's membership state in step with the store and opens the reward and offer
 * popups. The type and timestamps live in the user controller, so the checks here read them afresh
 * instead of caching them. Once purchasing is initialized, a stored membership the store no longer
 * confirms is ended, and the started and ended events let the UI rearrange itself. Reward popups
 * pair a claim with a close callback, and server answers update the claim timestamp that decides
 * whether the next reward is due.
 */
#include "game/monetisation/SubscriptionController.h"

#include <memory>
#include <string>

#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/SubscriptionOfferPopupArgs.h"
#include "game/monetisation/SubscriptionRewardPopupArgs.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"
#include "game/rewards/RewardController.h"

namespace orvane {
namespace {
// Server return codes that the two reward requests below tell apart; every other code is treated
// as a plain failure.
constexpr int kOk = 0;
constexpr int kAlreadyClaimed = 5;
}  // namespace

void SubscriptionController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _purchaseController = registry->PurchaseController;
    _rewardController = registry->RewardController;
    _timeController = registry->TimeController;
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Subscribe(this, &SubscriptionController::OnPurchaseInitialized);
  }
}

void SubscriptionController::OnDestroy() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Unsubscribe(this, &SubscriptionController::OnPurchaseInitialized);
  }
}

// The stored membership can be checked only now, since the store has no subscription details
// before it is initialized.
void SubscriptionController::OnPurchaseInitialized() { EndSubscriptionIfNotActive(); }

std::int32_t SubscriptionController::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

// Without a user controller the player counts as a non-member.
SubscriptionTypes SubscriptionController::CurrentType() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetSubscriptionType() : SubscriptionTypes::None;
}

// Products that are not subscription packs map to None, so passing one to StartSubscription would
// clear the stored type.
SubscriptionTypes SubscriptionController::GetSubscriptionTypeFromProductType(ProductTypes productType) {
  switch (productType) {
    case ProductTypes::SubscriptionPackWeekly1: return SubscriptionTypes::SubscriptionWeeklyCheap;
    case ProductTypes::SubscriptionPackMonthly1: return SubscriptionTypes::SubscriptionMonthlyCheap;
    case ProductTypes::SubscriptionPackYearly1: return SubscriptionTypes::SubscriptionYearlyCheap;
    case ProductTypes::SubscriptionPackWeekly2: return SubscriptionTypes::SubscriptionWeeklyExpensive;
    case ProductTypes::SubscriptionPackMonthly2: return SubscriptionTypes::SubscriptionMonthlyExpensive;
    case ProductTypes::SubscriptionPackYearly2: return SubscriptionTypes::SubscriptionYearlyExpensive;
    default: return SubscriptionTypes::None;
  }
}

ProductTypes SubscriptionController::GetProductTypeFromSubscriptionType(SubscriptionTypes subscriptionType) {
  const int value = static_cast<int>(subscriptionType);
  // Values outside 2 to 6 fall back to the first weekly pack, including None if it lies outside
  // that range; EndSubscriptionIfNotActive leaves before this call when the type is None.
  if (value < 2 || value > 6) return ProductTypes::SubscriptionPackWeekly1;
  // Relies on the numeric values of both enums, with products five apart: type 2 gives
  // SubscriptionPackMonthly1 itself, type 3 that value plus 5, and type 6 that value plus 20.
  // Renumbering either enum breaks the mapping.
  return static_cast<ProductTypes>(static_cast<int>(ProductTypes::SubscriptionPackMonthly1) + 5 * (value - 2));
}

void SubscriptionController::StartSubscription(ProductTypes productType) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  // The type is stored before the store is asked for details, so membership by type holds even
  // when no details come back. In that case the end time stays unchanged and SubscriptionStarted
  // is not raised.
  user->SetSubscriptionType(GetSubscriptionTypeFromProductType(productType));
  const PurchaseController* purchases = _purchaseController.Get();
  const std::optional<SubscriptionInfo> info =
      purchases != nullptr ? purchases->GetSubscriptionInfo(productType) : std::nullopt;
  if (!info) return;
  const int end = TimeController::DateTimeToTimeStamp(info->ExpireDate);
  _logController.Log(VexoLogLevels::Warning, "Subscription End Time -> " + info->ExpireDate.ToString() +
                                                 " - Timestamp -> " + std::to_string(end));
  user->SetSubscriptionEndTimestamp(end);
  // Raised last, so listeners that query the controller already see the new type and end time.
  VexoActionExtension::SafeInvoke(SubscriptionStarted);
}

void SubscriptionController::EndSubscription() {
  if (UserController* user = _userController.Get()) {
    user->SetAdsRemovedSubscription(false);
    user->SetSubscriptionType(SubscriptionTypes::None);
  }
  // The type is cleared first because listeners such as the menu button ask
  // CheckSubscriptionActiveFromType as soon as they are called.
  VexoActionExtension::SafeInvoke(SubscriptionEnded);
}

void SubscriptionController::EndSubscriptionIfNotActive() {
  const PurchaseController* purchases = _purchaseController.Get();
  const SubscriptionTypes type = CurrentType();
  // The initialization check matters because missing details count as an ended membership below;
  // asking too early could end a valid one.
  if (purchases == nullptr || !purchases->IsInitialized() || type == SubscriptionTypes::None) return;
  const std::optional<SubscriptionInfo> info = purchases->GetSubscriptionInfo(GetProductTypeFromSubscriptionType(type));
  // All three must hold to keep the membership: details exist, the store reports it as subscribed,
  // and it has not expired.
  if (info && info->IsSubscribed && !info->IsExpired) {
    _logController.Log("EndSubscriptionIfNotActive -> Subscription Continuing -> " + ToString(type) + "!");
    return;
  }
  _logController.Log("EndSubscriptionIfNotActive -> Subscription Ending -> " + ToString(type) + "!");
  EndSubscription();
}

bool SubscriptionController::CheckSubscriptionActiveFromType() const {
  return CurrentType() != SubscriptionTypes::None;
}

bool SubscriptionController::CheckSubscriptionActiveFromTime() const {
  const UserController* user = _userController.Get();
  // The end second itself still counts: with an end of 1000, a clock at 1000 is active and one at
  // 1001 is not.
  return user != nullptr && user->GetSubscriptionEndTimestamp() >= Now();
}

// Due only for a member, and only when the time controller accepts the last claim timestamp as
// lying before the current day. That timestamp is written by the server answers below.
bool SubscriptionController::CheckShowSubscriptionRewardPopupRequirements() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  return user != nullptr && time != nullptr && CurrentType() != SubscriptionTypes::None &&
         time->CheckCurrentDayFutureFromGivenUTCTimestamp(user->GetSubscriptionRewardsClaimTimestamp());
}

void SubscriptionController::ShowSubscriptionRewardPopup(std::function<void(SubscriptionReward)> onClaim,
                                                         std::function<void(bool)> onClose) {
  PopupController* popups = _popupController.Get();
  RewardController* rewards = _rewardController.Get();
  if (popups == nullptr || rewards == nullptr) return;
  // Calculated once and captured by value, so the popup, the claim callback and the grant all use
  // the same amounts.
  const SubscriptionReward reward = rewards->CalculateSubscriptionReward();
  // Shared by the two lambdas, which are separate objects: claim sets it and close reads it. Each
  // popup gets its own, so closing without a claim reports false.
  auto claimed = std::make_shared<bool>(false);
  engine::Ref<RewardController> rewardsRef(rewards);
  auto claim = [claimed, reward, onClaim, rewardsRef] {
    *claimed = true;
    // Runs before the grant so that the caller can prepare, as the menu button does by freezing
    // its bars.
    VexoActionExtension::SafeInvoke(onClaim, reward);
    if (RewardController* r = rewardsRef.Get()) r->ClaimSubscriptionReward(reward);
  };
  auto close = [claimed, onClose] { VexoActionExtension::SafeInvoke(onClose, *claimed); };
  popups->ShowSubscriptionRewardPopup(std::make_shared<SubscriptionRewardPopupArgs>(reward, claim, nullptr, close));
}

void SubscriptionController::VerifySubscriptionRewardsOnServer(std::function<void(bool)> callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    VexoActionExtension::SafeInvoke(callback, false);
    return;
  }
  // The answer may arrive after this controller is gone; then nothing is updated and the callback
  // is not called.
  engine::Ref<SubscriptionController> self(this);
  // The callback travels with its own request.
  network->VerifySubscriptionRewardsRequest([self, callback](const SubscriptionVerifyRewardsResponseDTO& answer) {
    SubscriptionController* controller = self.Get();
    if (controller == nullptr) return;
    controller->_logController.Log("OnVerifySubscriptionRewardsRequestFinished Code -> " +
                                   std::to_string(answer.serverReturnCode) +
                                   " - Verify Timestamp: " + std::to_string(answer.subscriptionRewardsVerifyTimestamp));
    // An already claimed reward still yields false, but the claim time is set to now, so the
    // reward popup stops being due on this device.
    if (answer.serverReturnCode == kAlreadyClaimed) {
      if (UserController* user = controller->_userController.Get()) {
        user->SetSubscriptionRewardsClaimTimestamp(controller->Now());
      }
      VexoActionExtension::SafeInvoke(callback, false);
    } else {
      VexoActionExtension::SafeInvoke(callback, answer.serverReturnCode == kOk);
    }
  });
}

// Reports false at once without a network controller. Otherwise the callback waits for the answer,
// and only a successful claim moves the claim timestamp.
void SubscriptionController::ClaimSubscriptionRewardsOnServer(std::function<void(bool)> callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    VexoActionExtension::SafeInvoke(callback, false);
    return;
  }
  engine::Ref<SubscriptionController> self(this);
  network->ClaimSubscriptionRewardsRequest([self, callback](const SubscriptionClaimRewardsResponseDTO& answer) {
    SubscriptionController* controller = self.Get();
    if (controller == nullptr) return;
    controller->_logController.Log("OnClaimSubscriptionRewardsRequestFinished Code -> " +
                                   std::to_string(answer.serverReturnCode) +
                                   " - Claim Timestamp: " + std::to_string(answer.subscriptionRewardsClaimTimestamp));
    const bool ok = answer.serverReturnCode == kOk;
    if (ok) {
      if (UserController* user = controller->_userController.Get()) {
        // Stores the client clock, not the timestamp in the answer, which is only logged. Now() is
        // also the clock CheckSubscriptionActiveFromTime uses.
        user->SetSubscriptionRewardsClaimTimestamp(controller->Now());
      }
    }
    // Called after the timestamp is stored, so a callback that checks whether a reward is due sees
    // the new state.
    VexoActionExtension::SafeInvoke(callback, ok);
  });
}

bool SubscriptionController::CheckShowSubscriptionBasicOfferPopupRequirements() const {
  const PopupController* popups = _popupController.Get();
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (popups == nullptr || user == nullptr || time == nullptr) return false;
  // The offer neither covers an open popup nor appears to a member.
  if (popups->IsPopupActive() || CurrentType() != SubscriptionTypes::None) return false;
  // At most one offer a day, measured from the time saved by ShowSubscriptionBasicOfferPopup, and
  // none while the session count is 1.
  return time->CheckCurrentDayFutureFromGivenUTCTimestamp(engine::Preferences::GetInt(kLastShowBasicOfferKey)) &&
         user->GetSessionCount() != 1;
}

void SubscriptionController::ShowSubscriptionBasicOfferPopup() {
  // Saves the show time that the requirements check reads. The check is not repeated here, so the
  // caller must run it first.
  engine::Preferences::SetInt(kLastShowBasicOfferKey, Now());
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<SubscriptionController> self(this);
  // The one callback given raises SubscriptionOfferPopupClosed, through which the menu button
  // clears its flag and starts the icon flight.
  popups->ShowSubscriptionBasicOfferPopup(std::make_shared<SubscriptionOfferPopupArgs>(nullptr, nullptr, [self] {
    if (SubscriptionController* c = self.Get()) VexoActionExtension::SafeInvoke(c->SubscriptionOfferPopupClosed);
  }));
}

// Saves no show time, so it has no daily limit and leaves the basic offer's schedule untouched.
// Opening it twice is prevented by the caller, as the menu button does with its own flag.
void SubscriptionController::ShowSubscriptionAdvancedOfferPopup() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<SubscriptionController> self(this);
  popups->ShowSubscriptionAdvancedOfferPopup(std::make_shared<SubscriptionOfferPopupArgs>(nullptr, nullptr, [self] {
    if (SubscriptionController* c = self.Get()) VexoActionExtension::SafeInvoke(c->SubscriptionOfferPopupClosed);
  }));
}

}  // namespace orvane
