#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class PopupController;
class InformationTextController;

// The popup where the player chooses the name shown on leaderboards, in the team and in
// tournaments. The field starts empty while the name is still the generated default, and keeps
// only Latin letters and digits as they are typed (one offending character removed per change).
// Done saves a name of at least 3 such characters through the profile and closes; a refused name
// shows why and leaves the popup open. The arguments' close callback runs once, after the close.
class NicknamePopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::InputField> _nicknameInputField;
    engine::Ref<engine::Text> _warningText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  static constexpr int kNicknameCharacterLimit = 14;
  static constexpr const char* kEmptyText = "Nickname cannot be empty!";
  static constexpr const char* kShortText = "At least 3 character needed!";
  static constexpr const char* kInvalidText = "Invalid character!";

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  // Shows the reason and answers false for a name the profile must not take.
  bool CheckNicknameRequirements(const std::string& nicknameToCheck);
  void OnNicknameInputFieldValueChanged();
  void OnDoneClicked();
  void OnCloseButtonClicked() override;
  // Closes without the click sound.
  void Close();

  void Awake() override;
  void Start() override;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<InformationTextController> _informationTextController;
  Action _onClose;
};

}  // namespace orvane
