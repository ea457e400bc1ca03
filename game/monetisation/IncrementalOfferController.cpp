/*
 * Runs a ladder of offers in which a purchase moves the player on to a later step. The position
 * comes from two values in the profile, the list of bought steps and the last one bought;
 * GetCurrentIncrementalOfferType() derives the step from them on each call. Showing a popup passes
 * that step along with callbacks, which become this controller's signals. A successful purchase
 * arrives separately from PurchaseController and is what updates the profile. Start() must run
 * first, as it fills the controller references, the sorted type list and the sprite lookup.
 */
#include "game/monetisation/IncrementalOfferController.h"

#include <algorithm>
#include <memory>

#include "engine/core/EnumTable.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/IncrementalOfferPopupArgs.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using T = IncrementalOfferTypes;

// One count serves all four power-ups: Row(800, 120, 3) is 800 gold, 120 minutes and 3 of each.
IncrementalOfferReward Row(std::int32_t gold, std::int32_t minutes, std::int32_t each) {
  return {gold,
          minutes,
          {{PowerUpTypes::Hint, each},
           {PowerUpTypes::Shuffle, each},
           {PowerUpTypes::Magnet, each},
           {PowerUpTypes::ExtraTime, each}}};
}

// Both tests are needed: the range keeps out None and anything above 18, and the conversion
// refuses numbers inside it that the enum does not define.
bool IsStep(std::int32_t value) { return ToIncrementalOfferTypes(value).has_value() && value >= 1 && value <= 18; }

}  // namespace

IncrementalOfferController::IncrementalOfferController() {
  // Looked up by type, so the order of the rows is free. The amounts do not rise all the way: gold
  // drops from 78000 at step 11 to 6500 at step 12 and then climbs to 110000.
  _incrementalOfferRewards = {
      {T::IncrementalOffer1, Row(400, 60, 1)},           {T::IncrementalOffer2, Row(800, 120, 3)},
      {T::IncrementalOffer3, Row(1500, 180, 5)},         {T::IncrementalOffer4, Row(3600, 480, 12)},
      {T::IncrementalOffer8, Row(8200, 720, 28)},        {T::IncrementalOffer9, Row(15000, 1080, 50)},
      {T::IncrementalOffer10, Row(38000, 1440, 120)},    {T::IncrementalOffer11, Row(78000, 2880, 260)},
      {T::IncrementalOffer12, Row(6500, 2880, 65)},      {T::IncrementalOffer13, Row(10000, 3600, 100)},
      {T::IncrementalOffer14, Row(16000, 5700, 160)},    {T::IncrementalOffer15, Row(25000, 9000, 250)},
      {T::IncrementalOffer16, Row(36000, 13200, 360)},   {T::IncrementalOffer17, Row(65000, 24000, 650)},
      {T::IncrementalOffer18, Row(110000, 38400, 1100)},
  };
  // The bundle pictures: a chest that grows with the ladder.
  _incrementalOfferSpriteHolders = {
      {T::IncrementalOffer1, "OfferChestSmall"},  {T::IncrementalOffer2, "OfferChestSmall"},
      {T::IncrementalOffer3, "OfferChestMedium"}, {T::IncrementalOffer4, "OfferChestMedium"},
      {T::IncrementalOffer8, "OfferChestLarge"},  {T::IncrementalOffer9, "OfferChestLarge"},
      {T::IncrementalOffer10, "OfferChestGiant"}, {T::IncrementalOffer11, "OfferChestGiant"}};
}

// Has to be called before Start(), which copies the holders into the lookup; a later change is not
// seen until Start() runs again.
void IncrementalOfferController::SetIncrementalOfferSpriteHolders(std::vector<IncrementalOfferSpriteHolder> holders) {
  _incrementalOfferSpriteHolders = std::move(holders);
}

void IncrementalOfferController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _purchaseController = registry->PurchaseController;
    _timeController = registry->TimeController;
  }
  _allIncrementalOfferTypes.clear();
  for (const auto& member : engine::EnumMembers<IncrementalOfferTypes>())
    _allIncrementalOfferTypes.push_back(member.value);
  // GetCurrentIncrementalOfferType() takes the first open step above the last one, which is the
  // nearest only when this list is in ascending order.
  std::sort(_allIncrementalOfferTypes.begin(), _allIncrementalOfferTypes.end());
  _incrementalOfferSpriteHoldersDict.clear();
  _firstSprite.clear();
  for (const IncrementalOfferSpriteHolder& holder : _incrementalOfferSpriteHolders) {
    // Keeps the first sprite name that is not empty, as the fallback for steps without a holder.
    if (_firstSprite.empty()) _firstSprite = holder.IncrementalOfferSprite;
    // emplace() does not overwrite, so when two holders name the same step the earlier one counts.
    _incrementalOfferSpriteHoldersDict.emplace(holder.IncrementalOfferType, holder.IncrementalOfferSprite);
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Subscribe(this, &IncrementalOfferController::OnPurchaseItemSucceed);
  }
}

void IncrementalOfferController::OnDestroy() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &IncrementalOfferController::OnPurchaseItemSucceed);
  }
}

// Without a user the count is 0, which the callers' test for session 1 does not take for a first
// session.
std::int32_t IncrementalOfferController::SessionCount() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetSessionCount() : 0;
}

void IncrementalOfferController::ArrangeIncrementalOfferType() {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const std::vector<IncrementalOfferTypes>& bought = user->GetPurchasedIncrementalOfferTypes();
  // Fills in the last step for a profile that has a list but no last step. With a list of steps 1
  // and 2 it becomes step 2; a value already set is kept.
  if (user->GetLastPurchasedIncrementalOfferType() == T::None && !bought.empty()) {
    SetLastPurchasedIncrementalOfferType(bought.back());
  }
}

// Returns the lowest unbought step above the last bought one, so a gap further down is not offered
// again: with only step 2 bought and 2 as the last, the answer is 3, not 1. Without a user it is
// the first step.
IncrementalOfferTypes IncrementalOfferController::GetCurrentIncrementalOfferType() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return T::IncrementalOffer1;
  const std::int32_t last = static_cast<std::int32_t>(user->GetLastPurchasedIncrementalOfferType());
  const std::vector<IncrementalOfferTypes>& bought = user->GetPurchasedIncrementalOfferTypes();
  std::vector<IncrementalOfferTypes> open;
  for (IncrementalOfferTypes type : _allIncrementalOfferTypes) {
    const auto value = static_cast<std::int32_t>(type);
    // Only steps 1 to 14 can be found by the walk. The lower bound also drops None, which is in
    // the list of all enum members.
    if (value >= 1 && value <= 14 && std::find(bought.begin(), bought.end(), type) == bought.end()) {
      open.push_back(type);
    }
  }
  // Once the last step is above 10 the walk is skipped, even when some of steps 12 to 14 are
  // unbought, and GetLastIncrementalOfferType() gives the answer.
  if (open.empty() || last > 10) return GetLastIncrementalOfferType();
  for (IncrementalOfferTypes type : open) {
    if (static_cast<std::int32_t>(type) > last) return type;
  }
  return GetLastIncrementalOfferType();
}

bool IncrementalOfferController::IsIncrementalOfferAvailable() const {
  // The ladder stays closed in the very first session, whatever step the profile points to.
  return SessionCount() != 1 && static_cast<std::int32_t>(GetCurrentIncrementalOfferType()) > 0;
}

bool IncrementalOfferController::ShouldShowIncrementalOfferPopupAutomatic() const {
  const IncrementalOfferTypes step = GetCurrentIncrementalOfferType();
  if (SessionCount() == 1 || static_cast<std::int32_t>(step) <= 0) return false;
  const TimeController* time = _timeController.Get();
  // The time is stored for each step by name, so showing one step does not hold back the next.
  // Without a time controller the popup does not come by itself.
  return time != nullptr && time->CheckCurrentDayFutureFromGivenUTCTimestamp(
                                engine::Preferences::GetInt(kLastShowKeyPrefix + ToString(step)));
}

void IncrementalOfferController::ShowIncrementalOfferPopupAutomatic() {
  const UserController* user = _userController.Get();
  // Checks the level only; whether the popup is due today is a separate question for
  // ShouldShowIncrementalOfferPopupAutomatic().
  if (user == nullptr || user->GetUserLevel() < 5) return;
  const IncrementalOfferTypes step = GetCurrentIncrementalOfferType();
  const TimeController* time = _timeController.Get();
  // Written under the same key that the day check reads, and before the popup is requested.
  // Without a time controller 0 is stored.
  engine::Preferences::SetInt(kLastShowKeyPrefix + ToString(step), time != nullptr ? time->GetClientUTCTimestamp() : 0);
  ShowIncrementalOfferPopup(step);
}

void IncrementalOfferController::ShowIncrementalOfferPopup(IncrementalOfferTypes type) {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The popup may outlive this controller, so its callbacks hold a checked reference instead of a
  // bare this. Each one looks the controller up when it fires and does nothing if it is gone.
  engine::Ref<IncrementalOfferController> self(this);
  auto relay = [self](void (IncrementalOfferController::*method)()) {
    return [self, method] {
      if (IncrementalOfferController* controller = self.Get()) (controller->*method)();
    };
  };
  popups->ShowIncrementalOfferPopup(std::make_shared<IncrementalOfferPopupArgs>(
      type, relay(&IncrementalOfferController::OnIncrementalOfferPurchaseCallback),
      relay(&IncrementalOfferController::OnIncrementalOfferPurchaseSuccessCallback),
      relay(&IncrementalOfferController::OnIncrementalOfferPopupOpenCallback),
      relay(&IncrementalOfferController::OnIncrementalOfferPopupCloseCallback)));
}

ProductTypes IncrementalOfferController::GetProductTypeFromIncrementalOfferType(IncrementalOfferTypes type) {
  const auto value = static_cast<std::int32_t>(type);
  if (!IsStep(value)) return ProductTypes::IncrementalOffer8;
  // Relies on ProductTypes listing the steps directly after SpecialDayOffer in the same order:
  // step 3 becomes the value of SpecialDayOffer plus 3. A type that is no step was already turned
  // into IncrementalOffer8.
  return static_cast<ProductTypes>(static_cast<std::int32_t>(ProductTypes::SpecialDayOffer) + value);
}

std::string IncrementalOfferController::GetIncrementalOfferTypePrice(IncrementalOfferTypes type) const {
  const auto value = static_cast<std::int32_t>(type);
  // Two different fallbacks: a dash for a type that is no step, an empty text when there is no
  // purchase controller. Otherwise the product id is the prefix followed by the step number.
  if (!IsStep(value)) return "-";
  const PurchaseController* purchases = _purchaseController.Get();
  return purchases != nullptr ? purchases->GetProductPriceString(kProductIdPrefix + std::to_string(value))
                              : std::string();
}

IncrementalOfferReward IncrementalOfferController::GetAppropriateIncrementalOfferReward(
    IncrementalOfferTypes type) const {
  const auto found = _incrementalOfferRewards.find(type);
  return found != _incrementalOfferRewards.end() ? found->second : IncrementalOfferReward();
}

// Steps 12 to 18 have rewards but no picture in the built-in list, so with that list they get the
// first sprite, the small chest.
std::string IncrementalOfferController::GetAppropriateIncrementalOfferSprite(IncrementalOfferTypes type) const {
  const auto found = _incrementalOfferSpriteHoldersDict.find(type);
  return found != _incrementalOfferSpriteHoldersDict.end() ? found->second : _firstSprite;
}

void IncrementalOfferController::SetLastPurchasedIncrementalOfferType(IncrementalOfferTypes type) {
  if (UserController* user = _userController.Get()) user->SetLastPurchasedIncrementalOfferType(type);
}

void IncrementalOfferController::OnPurchaseItemSucceed(ProductTypes productType, const std::string&, const std::string&,
                                                       const std::string&, const std::string&, double, float, bool) {
  const auto value = static_cast<std::int32_t>(productType);
  // Lets through only the products after SpecialDayOffer up to and including IncrementalOffer18.
  // The signal reports other purchases too, and those must not move the ladder.
  if (value <= static_cast<std::int32_t>(ProductTypes::SpecialDayOffer) ||
      value > static_cast<std::int32_t>(ProductTypes::IncrementalOffer18)) {
    return;
  }
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  // Read before the list changes, because the answer depends on it: with step 1 bought and last,
  // this gives 2, but after 2 is added it would give 3. The product tells only that a step was
  // bought; which one comes from here.
  const IncrementalOfferTypes step = GetCurrentIncrementalOfferType();
  user->AddIncrementalOfferTypeToPurchasedSpecialOfferTypes(step);
  // Listeners run when the step is already in the list but not yet stored as the last one, so they
  // should use the type passed to them.
  VexoActionExtension::SafeInvoke(OnIncrementalOfferPurchased, step);
  SetLastPurchasedIncrementalOfferType(step);
}

void IncrementalOfferController::OnIncrementalOfferPurchaseCallback() {
  VexoActionExtension::SafeInvoke(OnIncrementalOfferPurchaseStart);
}
// Passes the popup's success on as a signal and nothing more; the profile is updated in
// OnPurchaseItemSucceed().
void IncrementalOfferController::OnIncrementalOfferPurchaseSuccessCallback() {
  VexoActionExtension::SafeInvoke(OnIncrementalOfferPurchaseSuccess);
}
void IncrementalOfferController::OnIncrementalOfferPopupOpenCallback() {
  VexoActionExtension::SafeInvoke(OnIncrementalOfferPopupOpen);
}
void IncrementalOfferController::OnIncrementalOfferPopupCloseCallback() {
  VexoActionExtension::SafeInvoke(OnIncrementalOfferPopupClose);
}

}  // namespace orvane
