/*
 * Runs a side-bar button for the one offer its scene references name, on top of the shared offer
 * bar. Awake finds the controller, OnEnable starts the badge pulse and subscribes, and OnDisable
 * undoes both. A purchase start freezes the bars, and the purchase event that follows decides
 * whether this button flies the reward or lets go of its freeze.
 */
#include "game/monetisation/InAppOfferBarUI.h"

#include "engine/core/Transform.h"
#include "game/core/ControllerManager.h"
#include "game/monetisation/InAppOfferController.h"

namespace orvane {
namespace {
constexpr std::int32_t kStarterGold = 500;
constexpr std::int32_t kStarterInfiniteLifeMinutes = 60;
constexpr std::int32_t kRemoveAdsGold = 200;
}  // namespace

void InAppOfferBarUI::Awake() {
  OfferBarUI::Awake();
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _inAppOfferController = registry->InAppOfferController;
  }
}

void InAppOfferBarUI::OnEnable() {
  InAppOfferController* offers = _inAppOfferController.Get();
  if (offers != nullptr && offers->IsInAppOfferFinished(_sceneReferences._currentInAppOfferType)) {
    // Returning here keeps a finished offer from starting the pulse or subscribing to the
    // controller.
    SetOfferBarStatus(false);
    return;
  }
  if (engine::RectTransform* badge = _sceneReferences._disCount.Get()) {
    // The badge swings between its own scale and 1.2, 0.3 seconds each way, until OnDisable kills
    // the tween.
    _pulse = engine::Tween::Scale(badge, kPulseScale, kPulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (offers == nullptr) return;
  offers->OnInAppOfferPurchaseStart.Subscribe(this, &InAppOfferBarUI::OnInAppOfferPurchaseStart);
  offers->OnInAppOfferPurchased.Subscribe(this, &InAppOfferBarUI::OnInAppOfferPurchased);
}

void InAppOfferBarUI::OnDisable() {
  if (InAppOfferController* offers = _inAppOfferController.Get()) {
    offers->OnInAppOfferPurchaseStart.Unsubscribe(this, &InAppOfferBarUI::OnInAppOfferPurchaseStart);
    offers->OnInAppOfferPurchased.Unsubscribe(this, &InAppOfferBarUI::OnInAppOfferPurchased);
  }
  _pulse.Kill();
  _pulse = {};
}

void InAppOfferBarUI::ShowOfferPopup() {
  if (InAppOfferController* offers = _inAppOfferController.Get()) {
    offers->ShowInAppOfferPopup(_sceneReferences._currentInAppOfferType);
  }
}

void InAppOfferBarUI::OnInAppOfferPurchaseStart() {
  // The event doesn't say which offer is being bought, so the button goes by its own type. Only
  // the starter offer grants lives, hence only its button freezes the life bar.
  FreezeBars(true, _sceneReferences._currentInAppOfferType == InAppOfferTypes::StarterOffer);
}

void InAppOfferBarUI::OnInAppOfferPurchased(InAppOfferTypes type) {
  if (type != _sceneReferences._currentInAppOfferType) {
    // The other offer flies its own gold; the lives this button froze come in with no fly-in.
    ThawLifeBar();
    ForgetGoldFreeze();
    return;
  }
  if (type == InAppOfferTypes::StarterOffer) {
    FlyInAndHide(kStarterGold, kStarterInfiniteLifeMinutes);
  } else {
    FlyInAndHide(kRemoveAdsGold, 0);
  }
}

}  // namespace orvane
