/*
 * Decides whether the holiday bundle is on sale, opens its popup and records its purchase. The
 * user's data supplies the current holiday and the purchase record, the preferences hold the last
 * automatic showing of each holiday, and the time controller supplies the dates. Popup callbacks
 * and the purchase controller's success event both come in here and go out again as this class's
 * own events. Start must run first, since it fetches the other controllers.
 */
#include "game/monetisation/HolidayOfferController.h"

#include <algorithm>
#include <vector>
#include <memory>

#include "engine/storage/Preferences.h"
#include "engine/text/DateTime.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/HolidayOfferPopupArgs.h"
#include "game/profile/UserController.h"

namespace orvane {

void SpecialOfferController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _purchaseController = registry->PurchaseController;
    _timeController = registry->TimeController;
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Subscribe(this, &SpecialOfferController::OnPurchaseItemSucceed);
  }
}

void SpecialOfferController::OnDestroy() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &SpecialOfferController::OnPurchaseItemSucceed);
  }
}

std::int32_t SpecialOfferController::SessionCount() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetSessionCount() : 0;
}

SpecialOfferTypes SpecialOfferController::CurrentType() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetCurrentSpecialOfferType() : SpecialOfferTypes::None;
}

// The local year, not the UTC one, decides when a holiday counts as new: at 23:30 UTC on 31
// December a player two hours ahead is already in the next year. Without a time controller the
// result is 0.
std::int32_t SpecialOfferController::CurrentLocalYear() const {
  const TimeController* time = _timeController.Get();
  if (time == nullptr) return 0;
  // The local wall-clock time read as UTC gives the local calendar date.
  return TimeController::TimeStampToUniversalDateTime(time->GetClientTimestamp()).Year();
}

// A bundle is blocked only when both tests hold: the last purchase was this year and this holiday
// is on the bought list. With 2024 stored and one holiday listed, that holiday is off sale during
// 2024, another unlisted one can still be bought, and in 2025 the first is offered again.
bool SpecialOfferController::IsSpecialOfferAvailable() const {
  // The first session gets no offer.
  if (SessionCount() == 1) return false;
  const SpecialOfferTypes type = CurrentType();
  // Values of zero or below count as no holiday.
  if (static_cast<std::int32_t>(type) <= 0) return false;
  const UserController* user = _userController.Get();
  if (user == nullptr) return false;
  const std::vector<SpecialOfferTypes>& bought = user->GetPurchasedSpecialOfferTypes();
  return CurrentLocalYear() != user->GetLastSpecialOfferPurchaseYear() ||
         std::find(bought.begin(), bought.end(), type) == bought.end();
}

// Answers only whether the popup is due today: not in the first session, with a holiday running,
// and on a later day than its last automatic showing. Whether the bundle was already bought is
// left to IsSpecialOfferAvailable.
bool SpecialOfferController::ShouldShowSpecialOfferPopupAutomatic() const {
  const SpecialOfferTypes type = CurrentType();
  if (SessionCount() == 1 || static_cast<std::int32_t>(type) <= 0) return false;
  const TimeController* time = _timeController.Get();
  return time != nullptr && time->CheckCurrentDayFutureFromGivenUTCTimestamp(
                                engine::Preferences::GetInt(kLastShowKeyPrefix + ToString(type)));
}

void SpecialOfferController::ShowSpecialOfferPopupAutomatic() {
  const SpecialOfferTypes type = CurrentType();
  const TimeController* time = _timeController.Get();
  // The showing is stamped before the popup is requested, under a key holding the holiday's name,
  // so each holiday keeps its own daily limit. Popups opened directly through
  // ShowSpecialOfferPopup leave the stamp alone.
  engine::Preferences::SetInt(kLastShowKeyPrefix + ToString(type), time != nullptr ? time->GetClientUTCTimestamp() : 0);
  ShowSpecialOfferPopup(type);
}

void SpecialOfferController::ShowSpecialOfferPopup(SpecialOfferTypes type) {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<SpecialOfferController> self(this);
  // Turns a member function into a callback the popup can keep. The controller is looked up
  // through the Ref at the moment of the call, and nothing happens if it is gone.
  auto relay = [self](void (SpecialOfferController::*method)()) {
    return [self, method] {
      if (SpecialOfferController* controller = self.Get()) (controller->*method)();
    };
  };
  // The order is start, success, open, close. All four callbacks have the same type, so the
  // compiler would not notice two of them swapped.
  popups->ShowSpecialOfferPopup(
      std::make_shared<SpecialOfferPopupArgs>(type, relay(&SpecialOfferController::OnSpecialOfferPurchaseStartCallback),
                                              relay(&SpecialOfferController::OnSpecialOfferPurchaseSuccessCallback),
                                              relay(&SpecialOfferController::OnSpecialOfferPopupOpenCallback),
                                              relay(&SpecialOfferController::OnSpecialOfferPopupCloseCallback)));
}

void SpecialOfferController::OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&,
                                                   const std::string&, const std::string&, double, float, bool) {
  // The event reports every kind of product, so others are dropped here.
  if (productType != ProductTypes::SpecialDayOffer) return;
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const SpecialOfferTypes type = CurrentType();
  // Year and holiday are both recorded before the event goes out, so a listener that asks
  // IsSpecialOfferAvailable already gets the answer after the purchase.
  user->SetLastSpecialOfferPurchaseYear(CurrentLocalYear());
  user->AddSpecialOfferTypeToPurchasedSpecialOfferTypes(type);
  VexoActionExtension::SafeInvoke(OnSpecialOfferPurchased, type);
}

void SpecialOfferController::OnSpecialOfferPurchaseStartCallback() {
  VexoActionExtension::SafeInvoke(OnSpecialOfferPurchaseStart);
}
// Comes from the popup, whereas OnSpecialOfferPurchased follows the purchase controller's event
// and carries the holiday; the menu button listens to that one.
void SpecialOfferController::OnSpecialOfferPurchaseSuccessCallback() {
  VexoActionExtension::SafeInvoke(OnSpecialOfferPurchaseSuccess);
}
void SpecialOfferController::OnSpecialOfferPopupOpenCallback() {
  VexoActionExtension::SafeInvoke(OnSpecialOfferPopupOpen);
}
void SpecialOfferController::OnSpecialOfferPopupCloseCallback() {
  VexoActionExtension::SafeInvoke(OnSpecialOfferPopupClose);
}

}  // namespace orvane
