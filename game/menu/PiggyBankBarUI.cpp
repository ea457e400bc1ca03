/*
 * Keeps the gold bar's number in step with a piggy-bank purchase by reacting to controller events.
 * Start looks up the controllers, remembers the stored gold and subscribes; OnDestroy undoes the
 * subscriptions. A purchase start freezes the bar and sets _froze. From there either the bought
 * event sends the coins into the bar, or a failure or popup close goes through Thaw.
 */
#include "game/menu/PiggyBankBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/menu/GoldBarUI.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"
#include "game/rewards/PiggyBankController.h"

namespace orvane {

void PiggyBankBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _piggyBankController = registry->PiggyBankController;
    _purchaseController = registry->PurchaseController;
    _audioController = registry->AudioController;
    _userController = registry->UserController;
  }
  const UserController* user = _userController.Get();
  // Read once: the fly-in uses this copy and not what the profile holds when the bought event
  // arrives.
  _currentPiggyBankCollectedGoldCount = user != nullptr ? user->GetPiggyBankCollectedGoldCount() : 0;
  if (PiggyBankController* piggyBank = _piggyBankController.Get()) {
    piggyBank->OnPurchasePiggyBankStart.Subscribe(this, &PiggyBankBarUI::OnPurchasePiggyBankStart);
    piggyBank->OnPurchasePiggyBankSuccess.Subscribe(this, &PiggyBankBarUI::OnPurchasePiggyBankSuccess);
    piggyBank->OnPiggyBankPopupOpen.Subscribe(this, &PiggyBankBarUI::OnPiggyBankPopupOpen);
    piggyBank->OnPiggyBankPopupClose.Subscribe(this, &PiggyBankBarUI::OnPiggyBankPopupClose);
    piggyBank->OnPiggyBankPurchased.Subscribe(this, &PiggyBankBarUI::OnPiggyBankPurchased);
    // Tells OnDestroy that the five subscriptions above were really made.
    _subscribed = true;
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemFailed.Subscribe(this, &PiggyBankBarUI::OnPurchaseItemFailed);
  }
}

void PiggyBankBarUI::OnDestroy() {
  if (PiggyBankController* piggyBank = _piggyBankController.Get(); piggyBank != nullptr && _subscribed) {
    piggyBank->OnPurchasePiggyBankStart.Unsubscribe(this, &PiggyBankBarUI::OnPurchasePiggyBankStart);
    piggyBank->OnPurchasePiggyBankSuccess.Unsubscribe(this, &PiggyBankBarUI::OnPurchasePiggyBankSuccess);
    piggyBank->OnPiggyBankPopupOpen.Unsubscribe(this, &PiggyBankBarUI::OnPiggyBankPopupOpen);
    piggyBank->OnPiggyBankPopupClose.Unsubscribe(this, &PiggyBankBarUI::OnPiggyBankPopupClose);
    piggyBank->OnPiggyBankPurchased.Unsubscribe(this, &PiggyBankBarUI::OnPiggyBankPurchased);
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemFailed.Unsubscribe(this, &PiggyBankBarUI::OnPurchaseItemFailed);
  }
}

void PiggyBankBarUI::OnPiggyBankButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  if (PiggyBankController* piggyBank = _piggyBankController.Get()) piggyBank->ShowPiggyBankPopup();
}

void PiggyBankBarUI::SetPiggyBankStatus(bool status) { GetGameObject()->SetActive(status); }

void PiggyBankBarUI::OnPurchasePiggyBankStart() {
  _froze = true;
  if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) gold->SetGoldBarFreezeStatus(true);
}

void PiggyBankBarUI::OnPurchasePiggyBankSuccess() {}
void PiggyBankBarUI::OnPiggyBankPopupOpen() {}

void PiggyBankBarUI::OnPiggyBankPopupClose() {
  // Closed without the bank bought: nothing will fly, so the bar shows its number again.
  if (_froze) Thaw();
}

void PiggyBankBarUI::OnPiggyBankPurchased() {
  // Cleared before the coins fly, so a popup close that follows does not thaw the bar in the
  // middle of the fly-in. The bar is not unfrozen here; the collection is handed to it while still
  // frozen.
  _froze = false;
  if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) {
    gold->CollectCoin(_currentPiggyBankCollectedGoldCount, true, {0.0f, 0.0f}, nullptr);
  }
}

void PiggyBankBarUI::OnPurchaseItemFailed(PurchaseFailureTypes) {
  // The event carries only a reason, not the item, so _froze is what ties a failure to a purchase
  // of the bank.
  if (_froze) Thaw();
}

// Clearing the flag makes a second ending harmless: when a failed purchase is followed by the
// popup closing, the later handler finds nothing to thaw.
void PiggyBankBarUI::Thaw() {
  _froze = false;
  if (GoldBarUI* gold = _sceneReferences._goldBarUI.Get()) {
    gold->SetGoldBarFreezeStatus(false);
    gold->UpdateGoldText();
  }
}

}  // namespace orvane
