/*
 * Implements the freeze and thaw that an offer's side button puts around a purchase. Two flags
 * remember which bars this button froze; a thaw acts only on those, so a failed purchase, which
 * every button hears about, leaves other bars alone. Subclasses supply the popup and call
 * FreezeBars and FlyInAndHide.
 */
#include "game/monetisation/OfferBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/AudioController.h"
#include "game/core/ControllerManager.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/LifeBarUI.h"
#include "game/monetisation/PurchaseController.h"

namespace orvane {

void OfferBarUI::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _audioController = registry->AudioController;
    _purchaseController = registry->PurchaseController;
  }
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemFailed.Subscribe(this, &OfferBarUI::OnPurchaseItemFailed);
  }
}

void OfferBarUI::OnDestroy() {
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseItemFailed.Unsubscribe(this, &OfferBarUI::OnPurchaseItemFailed);
  }
}

void OfferBarUI::SetOfferBarStatus(bool status) {
  if (engine::GameObject* go = GetGameObject()) go->SetActive(status);
}

void OfferBarUI::OnOfferButtonClicked() {
  if (AudioController* audio = _audioController.Get()) audio->PlaySoundOneShot(audio->ButtonAudioClip());
  ShowOfferPopup();
}

void OfferBarUI::FreezeBars(bool gold, bool life) {
  if (gold) {
    if (GoldBarUI* bar = _bar._goldBarUI.Get()) {
      bar->SetGoldBarFreezeStatus(true);
      // Set only when a bar was really there to freeze.
      _frozeGold = true;
    }
  }
  if (life) {
    if (LifeBarUI* bar = _bar._lifeBarUI.Get()) {
      bar->SetLifeBarFreezeStatus(true);
      _frozeLife = true;
    }
  }
}

void OfferBarUI::FlyInAndHide(std::int32_t gold, std::int32_t infiniteLifeMinutes) {
  if (GoldBarUI* bar = _bar._goldBarUI.Get()) bar->CollectCoin(gold, true, {0, 0}, nullptr);
  // Cleared without a thaw, because the collect thaws the bar itself; a later failure must not
  // thaw it again.
  _frozeGold = false;
  // A life bar frozen by this button gets the call even with 0 minutes, or it would stay frozen.
  if (infiniteLifeMinutes > 0 || _frozeLife) {
    if (LifeBarUI* bar = _bar._lifeBarUI.Get()) bar->CollectInfiniteLife(infiniteLifeMinutes);
    _frozeLife = false;
  }
  SetOfferBarStatus(false);
}

void OfferBarUI::ThawGoldBar() {
  if (!_frozeGold) return;
  // Cleared even when the bar is gone, so the flag cannot go stale.
  _frozeGold = false;
  if (GoldBarUI* bar = _bar._goldBarUI.Get()) {
    bar->SetGoldBarFreezeStatus(false);
    // The stored gold may have changed while the bar was frozen, so the label is refreshed.
    bar->UpdateGoldText();
  }
}

void OfferBarUI::ThawLifeBar() {
  if (!_frozeLife) return;
  _frozeLife = false;
  if (LifeBarUI* bar = _bar._lifeBarUI.Get()) {
    bar->SetLifeBarFreezeStatus(false);
    bar->UpdateLifeVariables();
  }
}

void OfferBarUI::OnPurchaseItemFailed(PurchaseFailureTypes) {
  ThawGoldBar();
  ThawLifeBar();
}

}  // namespace orvane
