#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class GuildController;
class GuildBadgeController;
class InformationTextController;

// The team settings popup of the leader and the co-leader: description, minimum level and open or
// closed status (name and badge are shown only). It edits its own copies; the team record it was
// given takes the new values only when the backend accepts them (answer 0), and is then handed
// back. One request at a time: while its preloader shows, the controls are off (close and the back
// key stay live); an answer after the popup closed changes nothing.
class GuildUpdatePopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _updateGuildNameText;
    engine::Ref<engine::InputField> _updateGuildDescriptionInputField;
    engine::Ref<engine::Text> _updateGuildStatusText;
    engine::Ref<engine::Text> _updateGuildMinLevelRequirementText;
    engine::Ref<engine::Button> _updateGuildMinLevelRequirementLeftButton;
    engine::Ref<engine::Button> _updateGuildMinLevelRequirementRightButton;
    engine::Ref<engine::Button> _updateGuildButton;
    engine::Ref<engine::Image> _badgeImage;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnUpdateGuildStatusArrowButtonClicked();
  void OnUpdateGuildMinLevelRequirementArrowButtonClicked(int changeValue);
  void OnUpdateGuildDescriptionInputFieldValueChanged();
  void OnUpdateGuildButtonClicked();
  void OnCloseButtonClicked() override;

  bool IsPopupClosed() const;
  std::int32_t GuildUpdateMinLevelRequirement() const { return _guildUpdateMinLevelRequirement; }

 private:
  void InitializeGuildInfo();
  void ShowPreloader();
  void HidePreloader();
  void SetControlsInteractable(bool interactable);
  void OnUpdateGuild(ReturnCodes code, const std::string& description, std::int32_t minLevel, std::int32_t status);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  engine::Ref<InformationTextController> _informationTextController;
  bool _guildUpdateStatus = true;
  std::int32_t _guildUpdateMinLevelRequirement = 0;
  Action _onClose;
  std::function<void(const GuildInfoDTO&)> _onUpdateGuild;
  std::shared_ptr<GuildInfoDTO> _guildInfo;
};

}  // namespace orvane
