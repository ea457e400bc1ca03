/*
 * Copies the text and close action out of the popup's arguments, and hands that action to
 * ClosePopup when the close button is used.
 */
#include "game/core/MessagePopup.h"

#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/MessagePopupArgs.h"

namespace orvane {

void MessagePopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _popupController = registry->PopupController;
}

void MessagePopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<MessagePopupArgs*>(popupArgs.get());
  // Null arguments, or ones of another type, leave the text and the stored action unchanged.
  if (args == nullptr) return;
  if (engine::Text* text = _sceneReferences._messageText.Get()) text->SetText(args->Message);
  _onClose = args->OnPopupClose;
}

void MessagePopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
