/*
 * Connects a menu button to two controllers: the ladder, which supplies the step, its reward and
 * the purchase signals, and the in-app offers, whose signal makes the button check its visibility
 * again. Start() collects the controllers, settles the first state and subscribes; OnDestroy()
 * takes the subscriptions back. Freezing, flying in and hiding are left to OfferBarUI.
 */
#include "game/monetisation/IncrementalOfferBarUI.h"

#include "game/core/ControllerManager.h"
#include "game/monetisation/InAppOfferController.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/HolidayOfferController.h"

namespace orvane {

void IncrementalOfferBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _incrementalOfferController = registry->IncrementalOfferController;
    _inAppOfferController = registry->InAppOfferController;
    _specialOfferController = registry->SpecialOfferController;
  }
  IncrementalOfferController* ladder = _incrementalOfferController.Get();
  // Read once and kept for ShowOfferPopup(); arranging the bar again later does not change the
  // step.
  if (ladder != nullptr) _currentIncrementalOfferType = ladder->GetCurrentIncrementalOfferType();
  ArrangeIncrementalOfferBar();
  if (ladder != nullptr) {
    ladder->OnIncrementalOfferPurchaseStart.Subscribe(this, &IncrementalOfferBarUI::OnIncrementalOfferPurchaseStart);
    ladder->OnIncrementalOfferPurchased.Subscribe(this, &IncrementalOfferBarUI::OnIncrementalOfferPurchased);
  }
  // At Start() the starter offer may still be open and the button hidden. This signal lets it
  // appear without the menu being opened again.
  if (InAppOfferController* offers = _inAppOfferController.Get()) {
    offers->OnShowIncrementalOffer.Subscribe(this, &IncrementalOfferBarUI::ArrangeIncrementalOfferBar);
  }
}

// Mirrors the subscriptions of Start(), so the controllers no longer call this button once it is
// gone.
void IncrementalOfferBarUI::OnDestroy() {
  if (IncrementalOfferController* ladder = _incrementalOfferController.Get()) {
    ladder->OnIncrementalOfferPurchaseStart.Unsubscribe(this, &IncrementalOfferBarUI::OnIncrementalOfferPurchaseStart);
    ladder->OnIncrementalOfferPurchased.Unsubscribe(this, &IncrementalOfferBarUI::OnIncrementalOfferPurchased);
  }
  if (InAppOfferController* offers = _inAppOfferController.Get()) {
    offers->OnShowIncrementalOffer.Unsubscribe(this, &IncrementalOfferBarUI::ArrangeIncrementalOfferBar);
  }
  OfferBarUI::OnDestroy();
}

void IncrementalOfferBarUI::ArrangeIncrementalOfferBar() {
  const InAppOfferController* offers = _inAppOfferController.Get();
  const IncrementalOfferController* ladder = _incrementalOfferController.Get();
  // The holiday offer wins the shared slot.
  const SpecialOfferController* special = _specialOfferController.Get();
  // A missing in-app or ladder controller hides the button, while a missing holiday controller
  // just means that nothing competes for the slot.
  SetOfferBarStatus(
      offers != nullptr && ladder != nullptr && offers->IsInAppOfferFinished(InAppOfferTypes::StarterOffer) &&
      ladder->IsIncrementalOfferAvailable() && (special == nullptr || !special->IsSpecialOfferAvailable()));
}

void IncrementalOfferBarUI::ShowOfferPopup() {
  if (IncrementalOfferController* ladder = _incrementalOfferController.Get()) {
    ladder->ShowIncrementalOfferPopup(_currentIncrementalOfferType);
  }
}

void IncrementalOfferBarUI::OnIncrementalOfferPurchaseStart() { FreezeBars(true, true); }

// The reward is looked up by the type the signal carries, not by the saved step: IncrementalOffer1
// flies 400 gold and 60 minutes. Without the ladder a default reward is used, and the button is
// still told to hide.
void IncrementalOfferBarUI::OnIncrementalOfferPurchased(IncrementalOfferTypes type) {
  const IncrementalOfferController* ladder = _incrementalOfferController.Get();
  const IncrementalOfferReward reward =
      ladder != nullptr ? ladder->GetAppropriateIncrementalOfferReward(type) : IncrementalOfferReward();
  FlyInAndHide(reward.GoldRewardAmount, reward.InfiniteLifeRewardMinutes);
}

}  // namespace orvane
