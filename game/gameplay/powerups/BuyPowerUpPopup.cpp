/*
 * Sells one power-up type through two routes that both end in the opener's close callback.
 * ArrangePopup must store the type before Start runs, because Start looks up the configuration and
 * fills the texts from it. A purchase comes back through the PowerUpBought event, while a lack of
 * gold leads to a chain of callbacks through the store. That chain outlives the popup, so it
 * carries copies of the state instead of reading members.
 */
#include "game/gameplay/powerups/BuyPowerUpPopup.h"

#include <string>

#include "engine/text/Format.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"

namespace orvane {

void BuyPowerUpPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  Popup::ArrangePopup(popupArgs);
  // The cast yields null for a null record as well as for one of another type. The fields then
  // keep their defaults: type None, location MainMenu and an empty close callback.
  const auto* args = dynamic_cast<const BuyPowerUpPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _currentPowerUpType = args->PowerUpType;
  _showBuyPowerUpLocation = args->ShowBuyPowerUpLocation;
  _onClose = args->OnPopupClose;
}

void BuyPowerUpPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _powerUpController = registry->PowerUpController;
  }
  PowerUpController* powerUps = _powerUpController.Get();
  if (powerUps != nullptr) {
    _currentPowerUpData = powerUps->GetAppropriatePowerUpDataFromType(_currentPowerUpType);
    _currentPowerUpConfig = powerUps->GetAppropriatePowerUpConfigFromType(_currentPowerUpType);
    // The subscription is keyed by this object, and OnDestroy removes it by the same key, so the
    // event doesn't call into a destroyed popup.
    powerUps->PowerUpBought.Subscribe(this, &BuyPowerUpPopup::OnPowerUpBought);
  }
  if (_currentPowerUpConfig) {
    if (engine::Image* image = _sceneReferences._powerUpImage.Get())
      image->SetSprite(_currentPowerUpConfig->PowerUpSpriteBig);
    if (engine::Text* name = _sceneReferences._powerUpNameText.Get()) name->SetText(_currentPowerUpConfig->PowerUpName);
    if (engine::Text* description = _sceneReferences._powerUpDescriptionText.Get()) {
      description->SetText(_currentPowerUpConfig->PowerUpDescription);
    }
  }
  if (engine::Text* count = _sceneReferences._powerUpCountText.Get()) {
    count->SetText(engine::Format(kCountFormat, PowerUpController::kPowerUpPurchaseAmount));
  }
  if (engine::Text* price = _sceneReferences._powerUpPriceText.Get()) price->SetText(std::to_string(Price()));
}

void BuyPowerUpPopup::OnDestroy() {
  if (PowerUpController* powerUps = _powerUpController.Get()) powerUps->PowerUpBought.UnsubscribeAll(this);
}

int BuyPowerUpPopup::Price() const {
  // Zero is only a display fallback. The buy handler checks for a configuration before it compares
  // gold with the price, so a missing one can't pass as a free purchase.
  return _currentPowerUpConfig ? _currentPowerUpConfig->PowerUpRequiredGoldAmount : 0;
}

void BuyPowerUpPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void BuyPowerUpPopup::OnBuyPowerUpButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  const UserController* user = _userController.Get();
  PowerUpController* powerUps = _powerUpController.Get();
  if (user == nullptr || powerUps == nullptr || !_currentPowerUpConfig) return;
  if (user->GetGold() >= Price()) {
    // Nothing closes here: the popup stays open until PowerUpBought reports this type. Gold equal
    // to the price is enough.
    powerUps->BuyPowerUp(_currentPowerUpType);
    return;
  }
  OpenStore();
}

void BuyPowerUpPopup::OnPowerUpBought(PowerUpTypes type) {
  // Purchases of other types are ignored, and the closed check keeps a late event from starting a
  // second close with the same callback.
  if (type != _currentPowerUpType || IsPopupAlreadyClosed()) return;
  ClosePopup(true, _onClose);
}

void BuyPowerUpPopup::OpenStore() {
  // Everything the store's close needs is held by value: this popup is gone by then.
  const engine::Ref<UserController> user = _userController;
  const engine::Ref<PopupController> popups = _popupController;
  const PowerUpTypes type = _currentPowerUpType;
  const ShowBuyPowerUpLocations location = _showBuyPowerUpLocation;
  const Action onClose = _onClose;
  // The store is requested from the close callback, not straight after the call, so it follows
  // this popup's closing. The opener's callback isn't run at this point; it travels on into the
  // store's own close callback.
  ClosePopup(false, [user, popups, type, location, onClose] {
    PopupController* popupController = popups.Get();
    if (popupController == nullptr) return;
    const ShowStoreLocations storeLocation = location == ShowBuyPowerUpLocations::InGame
                                                 ? ShowStoreLocations::PowerUpInGame
                                                 : ShowStoreLocations::PowerUpMainMenu;
    popupController->ShowStorePopup(
        std::make_shared<StorePopupArgs>(storeLocation, nullptr, nullptr, [user, popups, type, location, onClose] {
          // The stock stays 0 if the profile is gone or has no entry for this type, and both cases
          // lead to the shop being shown again.
          int stock = 0;
          if (const UserController* u = user.Get()) {
            for (const PowerUpDTO& entry : u->GetPowerUpList()) {
              if (entry.powerUpType == type) stock = entry.powerUpAmount;
            }
          }
          if (stock > 0) {
            VexoActionExtension::SafeInvoke(onClose);
          } else if (PopupController* reopen = popups.Get()) {
            // Handing over the same onClose keeps the opener's callback alive through repeated
            // rounds of shop and store.
            reopen->ShowBuyPowerUpPopup(std::make_shared<BuyPowerUpPopupArgs>(type, location, nullptr, onClose));
          }
        }));
  });
}

}  // namespace orvane
