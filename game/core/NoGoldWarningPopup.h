#pragma once
#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class PopupController;

// Tells the player that the gold is not enough and offers the store: its store button closes the
// popup and asks whichever screen opens the store to do so (PopupController::TriggerOpenStore).
class NoGoldWarningPopup : public Popup {
 public:
  // Takes the collaborators.
  void Awake() override;
  // The close button and the back key.
  void OnCloseButtonClicked() override;
  void OnStoreButtonClicked();

 private:
  engine::Ref<PopupController> _popupController;
};

}  // namespace orvane
