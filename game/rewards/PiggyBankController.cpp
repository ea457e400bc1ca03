/*
 * Applies the fill rules to the gold amount kept in the user's profile and relays popup and
 * purchase events. Start takes the sibling controllers from the registry; until it has run, the
 * null checks make the rule methods answer false or do nothing. Filling the bank may set the
 * profile's automatic-show flag, which the two automatic methods then read and clear. The shown
 * popup reports back through callbacks that raise this controller's events, while a finished
 * purchase arrives through the purchase controller's own event.
 */
#include "game/rewards/PiggyBankController.h"

#include <algorithm>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rewards/PiggyBankPopupArgs.h"

namespace orvane {

void PiggyBankController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _audioController = registry->AudioController;
    _purchaseController = registry->PurchaseController;
    _rewardController = registry->RewardController;
    _timeController = registry->TimeController;
    _syncController = registry->SyncController;
    _sessionDataController = registry->SessionDataController;
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Subscribe(this, &PiggyBankController::OnPurchaseItemSucceed);
  }
}

void PiggyBankController::OnDestroy() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &PiggyBankController::OnPurchaseItemSucceed);
  }
}

bool PiggyBankController::IsPiggyBankAvailable() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetUserLevel() > 4;
}

bool PiggyBankController::IsPiggyBankFull() const {
  const UserController* user = _userController.Get();
  // The availability test must stay first: it also proves that user is not null before the gold is
  // read.
  return IsPiggyBankAvailable() && user->GetPiggyBankCollectedGoldCount() >= kUnlockMaxGold;
}

void PiggyBankController::IncreasePiggyBankCollectedGoldCount() {
  if (!IsPiggyBankAvailable()) return;
  UserController* user = _userController.Get();
  const std::int32_t before = user->GetPiggyBankCollectedGoldCount();
  // 1850 + 200 gives 2050 and is stored as 2000; a negative sum is stored as 0.
  const std::int32_t after = std::clamp(before + kCollectGoldPerLevel, 0, kUnlockMaxGold);
  user->SetPiggyBankCollectedGoldCount(after);
  // Both tests compare the amounts before and after, so a crossing counts once: 900 to 1100 passes
  // the minimum and 1900 to 2000 reaches the maximum, while 1000 to 1200 and 2000 to 2000 leave
  // the flag alone.
  const bool crossedMin = before < kUnlockMinGold && after >= kUnlockMinGold;
  const bool reachedMax = before >= kUnlockMinGold && before < kUnlockMaxGold && after >= kUnlockMaxGold;
  if (!crossedMin && !reachedMax) return;
  user->SetIsAutomaticPiggyBankShowAvailable(true);
  if (SyncController* sync = _syncController.Get(); sync != nullptr && !sync->IsUserFullySynced()) sync->SyncNow();
}

bool PiggyBankController::ShouldShowPiggyBankPopupAutomatic() const {
  const PopupController* popups = _popupController.Get();
  if (popups != nullptr && popups->IsPopupActive()) return false;
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetIsAutomaticPiggyBankShowAvailable();
}

void PiggyBankController::ShowPiggyBankPopupAutomatic() {
  // The flag goes down before the popup is requested, so a second automatic check says no even if
  // the popup is not on screen yet.
  if (UserController* user = _userController.Get()) user->SetIsAutomaticPiggyBankShowAvailable(false);
  ShowPiggyBankPopup();
}

void PiggyBankController::ShowPiggyBankPopup() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The callbacks are stored in the popup's record and may run after this controller is gone, so
  // they look it up through a Ref at call time instead of capturing this.
  engine::Ref<PiggyBankController> self(this);
  auto raise = [self](engine::Event<> PiggyBankController::*event) {
    return [self, event] {
      if (PiggyBankController* controller = self.Get()) VexoActionExtension::SafeInvoke(controller->*event);
    };
  };
  popups->ShowPiggyBankPopup(std::make_shared<PiggyBankPopupArgs>(
      raise(&PiggyBankController::OnPurchasePiggyBankStart), raise(&PiggyBankController::OnPurchasePiggyBankSuccess),
      raise(&PiggyBankController::OnPiggyBankPopupOpen), raise(&PiggyBankController::OnPiggyBankPopupClose)));
}

void PiggyBankController::OnPurchaseItemSucceed(ProductTypes productType, const std::string& /*productId*/,
                                                const std::string& /*transactionId*/, const std::string& /*receipt*/,
                                                const std::string& /*currency*/, double /*amount*/,
                                                float /*priceInUsd*/, bool /*alreadyPurchased*/) {
  if (productType == ProductTypes::PiggyBank) VexoActionExtension::SafeInvoke(OnPiggyBankPurchased);
}

}  // namespace orvane
