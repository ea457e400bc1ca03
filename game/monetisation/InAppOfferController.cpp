/*
 * Moves the player from the starter offer to the remove-ads offer and keeps the record of both.
 * The current offer, the purchased list and the end time live in the profile, while the finished
 * flags live in the device preferences, so the two records are separate. Start must run first,
 * since it fills the controller references and the offer list that the other methods read. From
 * there the menu moves the offer on, popups report back through relays, and delivered purchases
 * arrive by subscription.
 */
#include "game/monetisation/InAppOfferController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/InAppOfferPopupArgs.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
bool Contains(const std::vector<InAppOfferTypes>& list, InAppOfferTypes type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}
}  // namespace

void InAppOfferController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _purchaseController = registry->PurchaseController;
    _timeController = registry->TimeController;
  }
  // The order matters: the walk takes the last entry as its upper end and steps by adding 1 to an
  // offer's number, so the list has to follow the numbering of the enum.
  _allInAppOfferTypes = {InAppOfferTypes::StarterOffer, InAppOfferTypes::RemoveAdsOffer};
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Subscribe(this, &InAppOfferController::OnPurchaseItemSucceed);
  }
}

void InAppOfferController::OnDestroy() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &InAppOfferController::OnPurchaseItemSucceed);
  }
}

// Without a profile the level is 0, which fails the level tests below, so no offer is available or
// opens by itself.
int InAppOfferController::UserLevel() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetUserLevel() : 0;
}

// This is the device's clock; the remaining time further down is measured against the server's
// clock instead.
std::int32_t InAppOfferController::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

void InAppOfferController::ArrangeInAppOfferType() {
  UserController* user = _userController.Get();
  if (user == nullptr || user->GetSessionCount() < 2) return;
  const InAppOfferTypes current = user->GetCurrentInAppOfferType();
  // Finished is read from the device flag, not from the purchased list. An unfinished current
  // offer is left as it is, so opening the menu repeatedly doesn't skip offers.
  if (current == InAppOfferTypes::None || IsInAppOfferFinished(current)) SetNextInAppOfferType(current);
}

void InAppOfferController::SetNextInAppOfferType(InAppOfferTypes current) {
  const InAppOfferTypes next = GetNextInAppOfferType(current);
  // None is not written to the profile, so the player keeps the current offer when there is
  // nothing to move to.
  if (next == InAppOfferTypes::None) return;
  if (UserController* user = _userController.Get()) user->SetCurrentInAppOfferType(next);
}

// Walks forward from the given offer and may change the profile's purchased list on the way. For
// example, from None with the beginner bundle bought, the first pass lists the starter offer and
// continues from it, and the second takes the number one above it as its candidate.
InAppOfferTypes InAppOfferController::GetNextInAppOfferType(InAppOfferTypes current) {
  UserController* user = _userController.Get();
  if (user == nullptr || _allInAppOfferTypes.empty()) return InAppOfferTypes::None;
  const InAppOfferTypes last = _allInAppOfferTypes.back();
  // Each pass either returns or adds a type to the purchased list, except the one state that
  // would repeat for ever; at most one pass per offer plus one is ever needed.
  for (std::size_t pass = 0; pass <= _allInAppOfferTypes.size() + 1; ++pass) {
    // The profile is read afresh on each pass, because the pass before may have added an offer to
    // the list.
    const bool adsRemoved = user->IsAdsRemoved();
    const bool beginnerBundleBought = user->IsBeginnerBundlePurchased();
    const std::vector<InAppOfferTypes>& purchased = user->GetPurchasedInAppOfferTypes();
    const bool allListed = std::all_of(_allInAppOfferTypes.begin(), _allInAppOfferTypes.end(),
                                       [&](InAppOfferTypes t) { return Contains(purchased, t); });
    if (allListed) return InAppOfferTypes::None;
    InAppOfferTypes candidate;
    // At the last offer or beyond, the walk goes no further: the candidate is the last offer
    // itself, which is returned again as long as ads are not removed.
    if (static_cast<std::int32_t>(current) >= static_cast<std::int32_t>(last)) {
      candidate = last;
    } else if (current == InAppOfferTypes::None) {
      if (!beginnerBundleBought) return InAppOfferTypes::StarterOffer;
      // A player who owns the bundle has no use for the starter offer, so it is listed as
      // purchased and the walk goes on from there.
      user->AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes::StarterOffer);
      current = InAppOfferTypes::StarterOffer;
      continue;
    } else {
      candidate = static_cast<InAppOfferTypes>(static_cast<std::int32_t>(current) + 1);
    }
    // Removed ads rule out only the remove-ads offer; another candidate is returned without a look
    // at the purchased list.
    if (candidate != InAppOfferTypes::RemoveAdsOffer || !adsRemoved) return candidate;
    if (current == InAppOfferTypes::RemoveAdsOffer && Contains(purchased, InAppOfferTypes::RemoveAdsOffer)) {
      // Ads removed, the remove-ads offer listed and the starter offer not: nothing is left to
      // move to, and the walk would only come back here.
      engine::Debug::Log("InAppOfferController: no offer is left to move to; the current offer stays");
      return InAppOfferTypes::None;
    }
    // Listing the offer lets the next pass end: with the starter offer listed too, all are listed
    // and the answer is None; otherwise the check above stops the walk.
    user->AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes::RemoveAdsOffer);
    current = InAppOfferTypes::RemoveAdsOffer;
  }
  // With two offers the loop allows four passes, numbered 0 to 3; running out of them counts as no
  // next offer.
  return InAppOfferTypes::None;
}

bool InAppOfferController::IsInAppOfferAvailable(InAppOfferTypes inAppOfferType) const {
  // Level 5 is the first that passes.
  return UserLevel() > 4 && !IsInAppOfferFinished(inAppOfferType);
}

bool InAppOfferController::ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType) const {
  return UserLevel() > 4 && static_cast<std::int32_t>(inAppOfferType) > 0;
}

void InAppOfferController::ShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType) {
  // The time is stored before the popup is requested, so it is written even when there is no popup
  // controller to open it.
  engine::Preferences::SetInt(kLastShowKeyPrefix + ToString(inAppOfferType), Now());
  ShowInAppOfferPopup(inAppOfferType);
}

void InAppOfferController::ShowInAppOfferPopup(InAppOfferTypes inAppOfferType) {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The relays hold a reference, not a bare pointer, and look the controller up when they are
  // called, so a popup that outlives it calls nothing.
  engine::Ref<InAppOfferController> self(this);
  auto relay = [self](void (InAppOfferController::*method)()) {
    return [self, method] {
      if (InAppOfferController* controller = self.Get()) (controller->*method)();
    };
  };
  popups->ShowInAppOfferPopup(std::make_shared<InAppOfferPopupArgs>(
      inAppOfferType, relay(&InAppOfferController::OnInAppOfferPurchaseStartCallback),
      relay(&InAppOfferController::OnInAppOfferPurchaseSuccessCallback),
      relay(&InAppOfferController::OnInAppOfferPopupOpenCallback),
      relay(&InAppOfferController::OnInAppOfferPopupCloseCallback)));
}

bool InAppOfferController::IsInAppOfferFinished(InAppOfferTypes inAppOfferType) const {
  switch (inAppOfferType) {
    case InAppOfferTypes::StarterOffer: return engine::Preferences::GetInt(PurchaseController::kStarterOfferKey) == 1;
    case InAppOfferTypes::RemoveAdsOffer:
      return engine::Preferences::GetInt(PurchaseController::kRemoveAdsOfferKey) == 1;
    default: return false;
  }
}

std::int32_t InAppOfferController::GetRemainingTimestampToInAppOfferFinish() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr) return 0;
  // The subtraction is done in 64 bits so that it can't overflow, and the clamp makes the cast
  // back lossless. An end time 100 seconds in the past gives -100 and is returned as 0.
  const std::int64_t remaining = std::int64_t{user->GetInAppOfferEndTimestamp()} - time->GetServerUTCTimestamp();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(remaining, 0, INT32_MAX));
}

// Any type other than the remove-ads offer, None included, gives the beginner bundle, so callers
// should pass a real offer.
ProductTypes InAppOfferController::GetProductTypeFromInAppOfferType(InAppOfferTypes inAppOfferType) {
  return inAppOfferType == InAppOfferTypes::RemoveAdsOffer ? ProductTypes::RemoveAdsOffer
                                                           : ProductTypes::BeginnerBundle;
}

// Any product other than RemoveAdsOffer gives the starter offer, so the result doesn't tell
// whether a product belongs to an offer at all.
InAppOfferTypes InAppOfferController::GetInAppOfferTypeFromProductType(ProductTypes productType) {
  return productType == ProductTypes::RemoveAdsOffer ? InAppOfferTypes::RemoveAdsOffer : InAppOfferTypes::StarterOffer;
}

void InAppOfferController::OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&,
                                                 const std::string&, const std::string&, double, float, bool) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  if (productType == ProductTypes::BeginnerBundle) {
    // The events and the end time apply only while the starter offer is current. They are raised
    // before the end time and the list are written, so listeners still see the profile without
    // this purchase in its list, unless it was listed before.
    if (user->GetCurrentInAppOfferType() == InAppOfferTypes::StarterOffer) {
      VexoActionExtension::SafeInvoke(OnInAppOfferPurchased, InAppOfferTypes::StarterOffer);
      VexoActionExtension::SafeInvoke(OnShowIncrementalOffer);
      user->SetInAppOfferEndTimestamp(Now());
    }
    // Listed even when another offer is current, so that a bundle bought elsewhere is not offered
    // later.
    user->AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes::StarterOffer);
  } else if (productType == ProductTypes::RemoveAds || productType == ProductTypes::RemoveAdsOffer) {
    // The plain remove-ads product counts here like the offer's own product, since either one
    // makes the offer pointless.
    if (user->GetCurrentInAppOfferType() == InAppOfferTypes::RemoveAdsOffer) {
      VexoActionExtension::SafeInvoke(OnInAppOfferPurchased, InAppOfferTypes::RemoveAdsOffer);
      user->SetInAppOfferEndTimestamp(Now());
    }
    user->AddInAppOfferTypeToPurchasedInAppOfferTypes(InAppOfferTypes::RemoveAdsOffer);
  }
}

// The popup's relays end in these callbacks, which pass the call on as events; the side-bar
// buttons freeze their bars on this one.
void InAppOfferController::OnInAppOfferPurchaseStartCallback() {
  VexoActionExtension::SafeInvoke(OnInAppOfferPurchaseStart);
}
void InAppOfferController::OnInAppOfferPurchaseSuccessCallback() {
  VexoActionExtension::SafeInvoke(OnInAppOfferPurchaseSuccess);
}
void InAppOfferController::OnInAppOfferPopupOpenCallback() { VexoActionExtension::SafeInvoke(OnInAppOfferPopupOpen); }
void InAppOfferController::OnInAppOfferPopupCloseCallback() { VexoActionExtension::SafeInvoke(OnInAppOfferPopupClose); }

}  // namespace orvane
