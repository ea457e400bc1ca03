/*
 * Shows the stored gold and sells it, working from a snapshot of the amount and limits taken once
 * in Start. Awake finds the controllers, ArrangePopup takes the caller's callbacks, and Start
 * computes the fill, subscribes to the purchase events and draws the screen. A tap on the buy
 * button then ends in a message, a hint or an order, and the order's outcome comes back through
 * the subscribed handlers rather than as a return value. SetPreloader is the single switch between
 * the idle and the waiting state.
 */
#include "game/rewards/PiggyBankPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/InformationTextController.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/VexoActionExtension.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/PiggyBankPopupArgs.h"

namespace orvane {
namespace {

const engine::Color kOutlineActive = engine::Color::FromBytes(30, 143, 30, 255);
const engine::Color kOutlineInactive = engine::Color::FromBytes(81, 94, 107, 255);
const engine::Color kShadowActive = engine::Color::FromBytes(40, 171, 40, 255);
const engine::Color kShadowInactive = engine::Color::FromBytes(93, 105, 116, 255);

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void PiggyBankPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _purchaseController = registry->PurchaseController;
    _piggyBankController = registry->PiggyBankController;
    _networkController = registry->NetworkController;
    _popupController = registry->PopupController;
    _informationTextController = registry->InformationTextController;
  }
}

// The close callback comes from the base record, so a plain PopupArgs works too; the purchase
// callbacks are then left empty. A null record changes nothing.
void PiggyBankPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  if (!popupArgs) return;
  _onClose = popupArgs->OnPopupClose;
  if (auto* args = dynamic_cast<PiggyBankPopupArgs*>(popupArgs.get())) {
    _onPurchaseStart = args->OnPurchasePiggyBankStart;
    _onPurchaseSuccess = args->OnPurchasePiggyBankSuccess;
  }
}

// The limits are read before the progress because the maximum is its divisor, and all the numbers
// before ArrangeUI, which draws them. Without a controller the defaults of 1000 and 2000 stand.
void PiggyBankPopup::Start() {
  if (const PiggyBankController* piggyBank = _piggyBankController.Get()) {
    _piggyBankUnlockMinGold = piggyBank->GetAppropriatePiggyBankUnlockMinGold();
    _piggyBankUnlockMaxGold = piggyBank->GetAppropriatePiggyBankUnlockMaxGold();
  }
  const UserController* user = _userController.Get();
  // A missing user or a negative amount counts as 0, so the fill can't go below empty.
  _piggyBankCollectedGoldCount = user != nullptr ? std::max(0, user->GetPiggyBankCollectedGoldCount()) : 0;
  // 1400 stored gives 1400 / 2000 = 0.7; an amount above 2000 is held at 1.0.
  _piggyBankCollectProgress =
      std::min(1.0f, static_cast<float>(_piggyBankCollectedGoldCount) / static_cast<float>(_piggyBankUnlockMaxGold));
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Subscribe(this, &PiggyBankPopup::OnPurchaseInitialized);
    purchases->OnPurchaseItemStarted.Subscribe(this, &PiggyBankPopup::OnPurchaseItemStarted);
    purchases->OnPurchaseItemSucceed.Subscribe(this, &PiggyBankPopup::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Subscribe(this, &PiggyBankPopup::OnPurchaseItemFailed);
    _subscribed = true;
  }
  ArrangeUI();
  // If the purchase controller was initialized before this popup subscribed, OnPurchaseInitialized
  // can't be counted on to bring the price, so it is read here; otherwise the event fills it in
  // later.
  if (const PurchaseController* purchases = _purchaseController.Get(); purchases && purchases->IsInitialized()) {
    UpdatePrice();
  }
}

void PiggyBankPopup::OnDestroy() {
  // Set in Start once the four handlers are attached; a popup destroyed before that has nothing to
  // detach.
  if (!_subscribed) return;
  if (PurchaseController* purchases = _purchaseController.Get()) {
    purchases->OnPurchaseInitialized.Unsubscribe(this, &PiggyBankPopup::OnPurchaseInitialized);
    purchases->OnPurchaseItemStarted.Unsubscribe(this, &PiggyBankPopup::OnPurchaseItemStarted);
    purchases->OnPurchaseItemSucceed.Unsubscribe(this, &PiggyBankPopup::OnPurchaseItemSucceed);
    purchases->OnPurchaseItemFailed.Unsubscribe(this, &PiggyBankPopup::OnPurchaseItemFailed);
  }
}

bool PiggyBankPopup::IsPopupClosed() const {
  const engine::GameObject* go = GetGameObject();
  return go == nullptr || !go->ActiveInHierarchy() || IsPopupAlreadyClosed();
}

void PiggyBankPopup::ArrangeUI() {
  SetText(_sceneReferences._unlockMinGoldGoldCountText, std::to_string(_piggyBankUnlockMinGold));
  SetText(_sceneReferences._unlockMaxGoldGoldCountText, std::to_string(_piggyBankUnlockMaxGold));
  SetText(_sceneReferences._totalCollectedGoldCountText, std::to_string(_piggyBankCollectedGoldCount));
  if (engine::Image* fill = _sceneReferences._goldProgressFillImage.Get())
    fill->SetFillAmount(_piggyBankCollectProgress);
  // The minimum itself unlocks: 999 is still locked and 1000 is not. This one value picks the
  // outline, shadow and button sprite, while the text has a third state from 2000 on.
  const bool unlocked = _piggyBankCollectedGoldCount >= _piggyBankUnlockMinGold;
  std::string description;
  if (!unlocked) {
    // This text takes the amount as {0} and the line break as {1}; the other two take the line
    // break as {0}.
    description = engine::Format(kBelowMinText, _piggyBankUnlockMinGold, "\n");
  } else if (_piggyBankCollectedGoldCount < _piggyBankUnlockMaxGold) {
    description = engine::Format(kUnlockedText, "\n");
  } else {
    description = engine::Format(kFullText, "\n");
  }
  SetText(_sceneReferences._descriptionText, description);
  if (engine::Text* outline = _sceneReferences._piggyBankPriceOutline.Get()) {
    outline->SetColor(unlocked ? kOutlineActive : kOutlineInactive);
  }
  if (engine::Text* shadow = _sceneReferences._piggyBankPriceShadow.Get()) {
    shadow->SetColor(unlocked ? kShadowActive : kShadowInactive);
  }
  if (engine::Image* background = _sceneReferences._purchasePiggyBankButtonBackgroundImage.Get()) {
    background->SetSprite(unlocked ? _sceneReferences._purchasePiggyBankActiveBackgroundSprite
                                   : _sceneReferences._purchasePiggyBankInactiveBackgroundSprite);
  }
  // Starts the screen idle, with the button enabled even below the minimum, because a tap there
  // has to reach the hint about the gold needed.
  SetPreloader(false);
}

void PiggyBankPopup::UpdatePrice() {
  const PurchaseController* purchases = _purchaseController.Get();
  const std::string price =
      purchases != nullptr ? purchases->GetProductPriceString(PiggyBankController::kPiggyBankProductId) : "";
  // The label, its outline and its shadow are separate texts, so the three must get the same
  // string or the price would show a mismatched edge.
  SetText(_sceneReferences._piggyBankPriceText, price);
  SetText(_sceneReferences._piggyBankPriceOutline, price);
  SetText(_sceneReferences._piggyBankPriceShadow, price);
}

void PiggyBankPopup::SetPreloader(bool waiting) {
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(waiting);
  if (engine::Button* button = _sceneReferences._purchasePiggyBankButton.Get()) button->SetInteractable(!waiting);
}

void PiggyBankPopup::OnPurchasePiggyBankButtonClicked() {
  // A tap that lands while the popup is closing or inactive must not place an order.
  if (IsPopupClosed()) return;
  PlayClickButtonAudio();
  const NetworkController* network = _networkController.Get();
  if (network == nullptr || !network->IsNetworkConnected()) {
    const std::string message = network != nullptr && network->IsNetworkConnected() ? kServerFailText : kNoNetworkText;
    PopupController* popups = _popupController.Get();
    if (popups == nullptr) return;
    // The message is shown from the close callback, when this popup may no longer exist, so the
    // lambda holds a Ref to the popup controller and its own copy of the message, and nothing of
    // this object.
    engine::Ref<PopupController> popupsRef(popups);
    popups->CloseActivePopup(false, [popupsRef, message] {
      if (PopupController* controller = popupsRef.Get()) {
        controller->ShowMessagePopup(std::make_shared<MessagePopupArgs>(message, nullptr, nullptr));
      }
    });
    return;
  }
  // Compares the amount read in Start, the same one the screen shows, not the profile's current
  // value.
  if (_piggyBankCollectedGoldCount >= _piggyBankUnlockMinGold) {
    // The waiting state goes on before the order: if the outcome came back inside BuyProduct, the
    // handler's SetPreloader(false) would otherwise be overwritten and the button would stay dead.
    SetPreloader(true);
    if (PurchaseController* purchases = _purchaseController.Get()) purchases->BuyProduct(ProductTypes::PiggyBank);
    return;
  }
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(engine::Format(kNeedGoldText, _piggyBankUnlockMinGold), -80.0f, 30.0f, false);
  }
}

void PiggyBankPopup::OnPurchaseInitialized() { UpdatePrice(); }

void PiggyBankPopup::OnPurchaseItemStarted(ProductTypes) { VexoActionExtension::SafeInvoke(_onPurchaseStart); }

void PiggyBankPopup::OnPurchaseItemSucceed(ProductTypes, const std::string&, const std::string&, const std::string&,
                                           const std::string&, double, float, bool) {
  SetPreloader(false);
  // Set before the success callback and the close, so code run by either already sees
  // IsPurchased() return true.
  _purchased = true;
  VexoActionExtension::SafeInvoke(_onPurchaseSuccess);
  ClosePopup(true, _onClose);
}

// Undoes the waiting state and leaves the popup open with its callbacks kept, so the player can
// tap the button again.
void PiggyBankPopup::OnPurchaseItemFailed(PurchaseFailureTypes) {
  SetPreloader(false);
  if (InformationTextController* info = _informationTextController.Get()) {
    info->ShowInfoText(kRetryText, -80.0f, 30.0f, false);
  }
}

void PiggyBankPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
