/*
 * Turns the offer type in the popup's record into what is sold, its price, its title and the
 * content shown. ArrangePopup() stores the type and hands the purchase actions to OfferPopup; the
 * overridden methods then read that one field, so the record has to arrive before they are used.
 * The player's lives group picks between the life and the energy look.
 */
#include "game/monetisation/InAppOfferPopup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/InAppOfferPopupArgs.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
// An empty reference is skipped, so a scene may leave out any of the parents.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
}  // namespace

// Without a registry the user reference stays empty and ArrangeOfferLooks() falls back to the life
// look.
void InAppOfferPopup::Awake() {
  OfferPopup::Awake();
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void InAppOfferPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<InAppOfferPopupArgs*>(popupArgs.get());
  // The cast gives null for a missing record as well as for one of another popup. Returning here
  // leaves the type and the actions as they were.
  if (args == nullptr) {
    engine::Debug::LogError("InAppOfferPopup: arranged without its own record; it shows no offer");
    return;
  }
  _inAppOfferType = args->InAppOfferType;
  SetOfferActions(args->OnPurchaseOfferStart, args->OnPurchaseOfferSuccess, args->OnPopupClose);
}

ProductTypes InAppOfferPopup::OfferProductType() const {
  return InAppOfferController::GetProductTypeFromInAppOfferType(_inAppOfferType);
}

std::string InAppOfferPopup::OfferPriceText() const {
  const PurchaseController* purchases = Purchases();
  if (purchases == nullptr) return {};
  // Tests for the remove-ads offer, so None is priced as the beginner bundle, the same product
  // that OfferProductType() gives for it.
  return purchases->GetProductPriceString(_inAppOfferType == InAppOfferTypes::RemoveAdsOffer ? kRemoveAdsProductId
                                                                                             : kStarterProductId);
}

void InAppOfferPopup::ArrangeOfferLooks() {
  if (engine::Text* title = _sceneReferences._titleText.Get()) {
    title->SetText(_inAppOfferType == InAppOfferTypes::StarterOffer ? kStarterTitle : kRemoveAdsTitle);
  }
  SetPreloaderVisible(false);
  // Everything is switched off before the matching parts are switched on, so arranging the popup
  // again for another type leaves no old content behind.
  SetActive(_sceneReferences._lifeRewardParent, false);
  SetActive(_sceneReferences._energyRewardParent, false);
  SetActive(_sceneReferences._starterOfferParent, false);
  SetActive(_sceneReferences._removeAdsOfferParent, false);
  const UserController* user = _userController.Get();
  const bool energy = user != nullptr && user->GetEnergyABStatus() == 1;
  if (engine::Image* image = _sceneReferences._imageOffer.Get()) {
    image->SetSprite(energy ? _sceneReferences._energySprite : _sceneReferences._lifeSprite);
  }
  SetActive(energy ? _sceneReferences._energyRewardParent : _sceneReferences._lifeRewardParent, true);
  if (_inAppOfferType == InAppOfferTypes::RemoveAdsOffer) SetActive(_sceneReferences._removeAdsOfferParent, true);
  if (_inAppOfferType == InAppOfferTypes::StarterOffer) SetActive(_sceneReferences._starterOfferParent, true);
  // Arranging again must not start a second routine, or _tickCount would rise twice as fast.
  if (!_tickCoroutine.IsRunning()) _tickCoroutine = StartCoroutine(TickRoutine());
}

engine::Routine InAppOfferPopup::TickRoutine() {
  const double now = engine::Time::UnscaledTime();
  co_await engine::WaitForSecondsRealtime{static_cast<float>(now - std::floor(now))};
  while (true) {
    ++_tickCount;
    co_await engine::WaitForSecondsRealtime{1.0f};
  }
}

}  // namespace orvane
