#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace orvane {

// The gold that team-mates sent the player for help, with its claim. The claim button runs the
// caller's claim action and closes; the close button and the back key only close, so the gold
// waits for the next visit of the menu.
class GoldHelpPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _goldHelpText;
    engine::Ref<engine::Button> _claimGoldHelpButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void Start() override;
  void OnCloseButtonClicked() override;
  void OnClaimGoldHelpButtonClicked();

 private:
  SceneReferences _sceneReferences;
  std::int32_t _goldHelp = 0;
  std::function<void()> _onClaim;
  Action _onClose;
};

}  // namespace orvane
