/*
 * Fills the result popup from the outcome in its argument record and closes it on the player's
 * click. ArrangePopup reads the record, and InitializeVariables turns it into text, picture and
 * colour.
 */
#include "game/monetisation/PurchaseResponsePopup.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/monetisation/PurchaseResponsePopupArgs.h"

namespace orvane {

void PurchaseResponsePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // The cast gives null both for a missing record and for one of another type; either way the
  // popup shows a failure, never a success.
  const auto* args = dynamic_cast<const PurchaseResponsePopupArgs*>(popupArgs.get());
  if (args == nullptr) engine::Debug::LogError("PurchaseResponsePopup: arranged without its own record; shown as FAIL");
  InitializeVariables(args != nullptr && args->IsPurchaseSuccess);
}

void PurchaseResponsePopup::InitializeVariables(bool isPurchaseSuccess) {
  if (engine::Text* text = _sceneReferences.PurchaseResponseText.Get()) {
    text->SetText(isPurchaseSuccess ? "SUCCESS" : "FAIL");
  }
  if (engine::Image* image = _sceneReferences.PurchaseResponseImage.Get()) {
    image->SetSprite(isPurchaseSuccess ? kSuccessSprite : kFailSprite);
    image->SetColor(isPurchaseSuccess ? kSuccessColor : kFailColor);
  }
}

void PurchaseResponsePopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
}

}  // namespace orvane
