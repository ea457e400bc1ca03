#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

// Asks whether to move to the cloud profile a platform sign-in found, showing its nickname and
// level. Each button runs its callback from the arguments (a missing one is skipped) and only then
// closes the popup with the dim overlay; the arguments' close callback follows the hide. The
// preloader blocks the buttons while the caller works on the answer. The back key keeps the
// current profile, as the keep button does.
class SwitchAccountPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _nicknameText;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Button> _switchAccountButton;
    engine::Ref<engine::Button> _notSwitchAccountButton;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnSwitchAccountButtonClicked();
  void OnNotSwitchAccountButtonClicked();
  // The back key.
  void OnCloseButtonClicked() override { OnNotSwitchAccountButtonClicked(); }
  void ShowPreloader();
  void HidePreloader();

 private:
  void Answer(const Action& callback);

  SceneReferences _sceneReferences;
  std::string _switchNickname;
  std::int32_t _switchLevel = 0;
  Action _onSwitchAccount;
  Action _onNotSwitchAccount;
  Action _onClose;
};

}  // namespace orvane
