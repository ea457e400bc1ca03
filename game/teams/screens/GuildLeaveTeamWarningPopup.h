#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/profile/FeatureBackendRecords.h"
#include "game/teams/screens/GuildWarningPopupBase.h"

namespace orvane {

class UserController;
class GuildController;

// The leave-team warning: leaving sends the request with the preloader up; an error keeps the
// popup (and the team) for another try. An accepted leave always runs the record's OnLeaveGuild,
// also when the popup was closed with the back key while the request travelled, so the menu
// follows the player out of the team; a closed popup is left alone.
class GuildLeaveTeamWarningPopup : public GuildWarningPopupBase {
 public:
  struct SceneReferences {
    engine::Ref<engine::GameObject> _preloader;
  };
  void SetSceneReferences(SceneReferences references) { _preloader = references._preloader; }

  void Awake() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnLeaveGuildButtonClicked();
  void OnNotLeaveGuildButtonClicked();
  void OnCloseButtonClicked() override;

 private:
  engine::Ref<UserController> _userController;
  engine::Ref<GuildController> _guildController;
  std::shared_ptr<GuildInfoDTO> _guildInfo;
  std::function<void()> _onNotLeaveGuild;
  std::function<void(const std::vector<GuildInfoDTO>&)> _onLeaveGuild;
  Action _onClose;
};

}  // namespace orvane
