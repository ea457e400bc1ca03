#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "game/profile/FeatureBackendRecords.h"
#include "game/teams/screens/GuildWarningPopupBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class GuildController;
class GuildBadgeController;

// The change-team warning: the current and the new team side by side; joining sends the join
// request while the player still belongs to the current team. An error keeps the popup. An
// accepted join always runs the record's OnJoinGuild, also when the popup was closed with the back
// key while the request travelled; a closed popup is left alone.
class GuildChangeTeamWarningPopup : public GuildWarningPopupBase {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _guildCurrentNameText;
    engine::Ref<engine::Text> _guildNewNameText;
    engine::Ref<engine::Image> _guildCurrentBadgeImage;
    engine::Ref<engine::Image> _guildNewBadgeImage;
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) {
    _preloader = references._preloader;
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  void Awake() override;
  void Start() override { InitializeGuildInfo(); }
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void InitializeGuildInfo();
  void OnJoinGuildButtonClicked();
  void OnNotJoinGuildButtonClicked();
  void OnCloseButtonClicked() override;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<GuildBadgeController> _guildBadgeController;
  std::shared_ptr<GuildInfoDTO> _currentGuildInfo;
  std::shared_ptr<GuildInfoDTO> _newGuildInfo;
  std::function<void(const GuildInfoDTO&)> _onJoinGuild;
  // No record fills it: the not-join button only closes.
  std::function<void()> _onNotJoinGuild;
  Action _onClose;
};

}  // namespace orvane
