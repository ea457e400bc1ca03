#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Text;
}

namespace orvane {

// A yes-or-no question of the team screens (kick, promote, demote). The accept callback runs before
// the popup closes, so a popup it shows is queued behind this one. The back key leaves the question
// open: only its two buttons answer it.
class GuildQuestionPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _descriptionText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnAcceptButtonClicked();
  void OnDeclineButtonClicked();

 private:
  SceneReferences _sceneReferences;
  std::function<void()> _onAccept;
  std::function<void()> _onDecline;
  Action _onClose;
};

}  // namespace orvane
