#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Text;
}

namespace orvane {

class PopupController;

// One line of text from the caller with a close button; many features report a failed claim or
// purchase with it. Its close button and the back key close it and then run the caller's
// OnPopupClose.
class MessagePopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _messageText;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }

  // Takes the collaborators.
  void Awake() override;
  // Expects a MessagePopupArgs: shows its Message and keeps its OnPopupClose.
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<PopupController> _popupController;
  Action _onClose;
};

}  // namespace orvane
