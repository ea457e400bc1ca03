/*
 * Fills the shared offer popup with one ladder step. Awake finds the controller, ArrangePopup
 * takes the step and the purchase callbacks from the record, and the overrides derive product,
 * price and looks from that stored step. ArrangePopup therefore has to come before them.
 */
#include "game/monetisation/IncrementalOfferPopup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/monetisation/IncrementalOfferController.h"
#include "game/monetisation/IncrementalOfferPopupArgs.h"

namespace orvane {
namespace {
// A label the scene did not set is skipped.
void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
  if (engine::Text* t = ref.Get()) t->SetText(text);
}
}  // namespace

// 折 counts the tenths of the price still paid: 10%, 50% and 60%. The default covers every later
// step and also None.
std::string IncrementalOfferPopup::DiscountText(IncrementalOfferTypes type) {
  switch (type) {
    case IncrementalOfferTypes::IncrementalOffer1: return "<size=32>一折</size>\n\n优惠";
    case IncrementalOfferTypes::IncrementalOffer2: return "<size=32>五折</size>\n\n优惠";
    default: return "<size=32>六折</size>\n\n优惠";
  }
}

// Without a registry the reference stays empty: the price becomes a dash and the amounts are left
// as they are.
void IncrementalOfferPopup::Awake() {
  OfferPopup::Awake();
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _incrementalOfferController = registry->IncrementalOfferController;
  }
}

void IncrementalOfferPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // A missing record and one of another type both give null here, and the stored step stays
  // unchanged.
  auto* args = dynamic_cast<IncrementalOfferPopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("IncrementalOfferPopup: arranged without its own record; it shows no step");
    return;
  }
  _incrementalOfferType = args->IncrementalOfferType;
  // The record's popup-open action is not passed on.
  SetOfferActions(args->OnPurchaseOfferStart, args->OnPurchaseOfferSuccess, args->OnPopupClose);
}

ProductTypes IncrementalOfferPopup::OfferProductType() const {
  return IncrementalOfferController::GetProductTypeFromIncrementalOfferType(_incrementalOfferType);
}

std::string IncrementalOfferPopup::OfferPriceText() const {
  const IncrementalOfferController* ladder = _incrementalOfferController.Get();
  return ladder != nullptr ? ladder->GetIncrementalOfferTypePrice(_incrementalOfferType) : "-";
}

void IncrementalOfferPopup::ArrangeOfferLooks() {
  SetPreloaderVisible(false);
  // The badge needs only the step, so it is set before the controller is checked.
  SetText(_sceneReferences._disCountText, DiscountText(_incrementalOfferType));
  const IncrementalOfferController* ladder = _incrementalOfferController.Get();
  if (ladder == nullptr) return;
  const IncrementalOfferReward reward = ladder->GetAppropriateIncrementalOfferReward(_incrementalOfferType);
  SetText(_sceneReferences._goldCountText, std::to_string(reward.GoldRewardAmount));
  // Whole hours only: 2880 gives 48h, 90 would give 1h.
  SetText(_sceneReferences._infiniteLifeHourText, std::to_string(reward.InfiniteLifeRewardMinutes / 60) + "h");
  // The first entry's amount stands for all power-ups, so a row with differing amounts would show
  // only its first.
  const std::int32_t each = reward.PowerUpRewardList.empty() ? 0 : reward.PowerUpRewardList.front().powerUpAmount;
  SetText(_sceneReferences._powerUpRewardCountText, "x" + std::to_string(each));
  if (engine::Image* image = _sceneReferences._imageOffer.Get()) {
    image->SetSprite(ladder->GetAppropriateIncrementalOfferSprite(_incrementalOfferType));
  }
}

}  // namespace orvane
