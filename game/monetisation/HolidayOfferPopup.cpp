/*
 * Fits the shared offer popup to the holiday bundle. ArrangePopup takes the holiday and the
 * callbacks from the popup's record, and ArrangeOfferLooks later shows the matching content, so
 * the record has to be read first.
 */
#include "game/monetisation/HolidayOfferPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/HolidayOfferPopupArgs.h"

namespace orvane {

void SpecialOfferPopup::HolidayLooks::Show(SpecialOfferTypes type) const {
  const std::pair<SpecialOfferTypes, const engine::Ref<engine::GameObject>*> looks[] = {
      {SpecialOfferTypes::Christmas, &_christmasSpecialOfferParent},
      {SpecialOfferTypes::ValentinesDay, &_valentinesDaySpecialOfferParent},
      {SpecialOfferTypes::Halloween, &_halloweenSpecialOfferParent},
      {SpecialOfferTypes::Easter, &_easterSpecialOfferParent}};
  for (const auto& [holiday, look] : looks) {
    // One comparison per look both hides the others and shows the match; a look the scene leaves
    // unset is skipped.
    if (engine::GameObject* go = look->Get()) go->SetActive(holiday == type);
  }
}

void SpecialOfferPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<SpecialOfferPopupArgs*>(popupArgs.get());
  // The cast gives null for a missing record as well as for one of another type. The holiday then
  // keeps its earlier value, None in a new popup.
  if (args == nullptr) {
    engine::Debug::LogError("SpecialOfferPopup: arranged without its own record; it shows no holiday");
    return;
  }
  _specialOfferType = args->SpecialOfferType;
  SetOfferActions(args->OnPurchaseOfferStart, args->OnPurchaseOfferSuccess, args->OnPopupClose);
}

std::string SpecialOfferPopup::OfferPriceText() const {
  const PurchaseController* purchases = Purchases();
  return purchases != nullptr ? purchases->GetProductPriceString(kProductId) : std::string();
}

void SpecialOfferPopup::ArrangeOfferLooks() {
  SetPreloaderVisible(false);
  _sceneReferences.Show(_specialOfferType);
}

}  // namespace orvane
