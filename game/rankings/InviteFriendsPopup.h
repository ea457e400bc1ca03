#pragma once
#include <functional>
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

class UserController;
class PopupController;
class TimeController;
class AppsFlyerController;
class SupportLogController;

// The invite popup: the gift of 100 gold per friend and an invite button that asks for the
// player's invite link and hands the link alone to the share sheet, then closes with the dark
// overlay. A failed link only restores the button; a link that comes after the popup closed is
// dropped. The record's OnInviteFriends is kept and never called.
class InviteFriendsPopup : public Popup {
 public:
  struct SceneReferences {
    engine::Ref<engine::Text> _inviteFriendsGoldCountText;
    engine::Ref<engine::Button> _inviteFriendsButton;
    engine::Ref<engine::GameObject> _inviteButtonPreloader;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override;
  void OnCloseButtonClicked() override;
  void OnInviteFriendsButtonClicked();
  // The invite link's two answers.
  void OnGenerateInviteLinkSuccess(const std::string& link);
  void OnGenerateInviteLinkFail(const std::string& error);

  void Start() override;

 private:
  void SetWaiting(bool waiting);

  SceneReferences _sceneReferences;
  std::function<void()> _onInviteFriends;
  Action _onClose;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<AppsFlyerController> _appsFlyerController;
  engine::Ref<SupportLogController> _supportLogController;
};

}  // namespace orvane
