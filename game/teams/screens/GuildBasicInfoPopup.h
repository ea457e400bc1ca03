#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/teams/screens/GuildFigures.h"

namespace engine {
class Button;
}

namespace orvane {

class UserController;
class PopupController;
class GuildController;
class GuildInfoItem;

// The own team's popup: header and figures, a leave button for everyone and an update button for
// the leader and the co-leader. Update and leave close it keeping the overlay and open the settings
// popup or the leave warning; its own close callback runs only on the close button.
class GuildBasicInfoPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<orvane::GuildInfoItem> _guildInfoItem;
    GuildFigures _figures;
    engine::Ref<engine::Button> _updateGuildButton;
    engine::Ref<engine::Button> _leaveGuildButton;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;
  void OnUpdateGuildButtonClicked();
  void OnLeaveGuildButtonClicked();

 private:
  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<GuildController> _guildController;
  std::shared_ptr<GuildInfoDTO> _guildInfo;
  std::function<void(const GuildInfoDTO&)> _onUpdateGuild;
  std::function<void()> _onNotLeaveGuild;
  std::function<void(const std::vector<GuildInfoDTO>&)> _onLeaveGuild;
  Action _onClose;
};

}  // namespace orvane
