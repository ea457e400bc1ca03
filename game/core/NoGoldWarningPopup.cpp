/*
 * Closes the popup from either button, and from the store button also asks the popup controller
 * for the store.
 */
#include "game/core/NoGoldWarningPopup.h"

#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"

namespace orvane {

void NoGoldWarningPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _popupController = registry->PopupController;
}

void NoGoldWarningPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
}

void NoGoldWarningPopup::OnStoreButtonClicked() {
  // OnCloseButtonClicked makes the same check, but its return would not stop the store request
  // below.
  if (IsPopupAlreadyClosed()) return;
  OnCloseButtonClicked();
  if (PopupController* popups = _popupController.Get()) popups->TriggerOpenStore();
}

}  // namespace orvane
