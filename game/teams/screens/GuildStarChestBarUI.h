#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rewards/GuildStarChestReward.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace orvane {

class MenuUI;
class GuildMenuPage;
class GoldBarUI;
class LifeBarUI;
class UserController;
class PopupController;
class AudioController;
class GuildController;
class GuildStarChestController;
class TimeController;

// The team star chest's button in the menu's right column, with the time left. The menu scene
// switches it on while the chest is the team event; it hides itself when the chest has ended and
// then closes the chest popup if that popup is the one on screen. A tap opens the chest popup in
// a team and the invitation to join one otherwise. It follows the chest controller's popup events:
// it freezes the gold and life bars when the chest is opened and flies the reward into them when
// the reward popup closes.
//
// Enabled: its state is reset, it arranges itself and then subscribes; disabled: it unsubscribes
// (a service already gone is skipped) and its countdown stops with it.
class GuildStarChestBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<orvane::MenuUI> _menuUI;
    engine::Ref<orvane::GuildMenuPage> _guildMenuPage;
    engine::Ref<engine::Button> _guildStarChestBarButton;
    engine::Ref<engine::GameObject> _timerParent;
    engine::Ref<engine::Text> _timerText;
    engine::Ref<GoldBarUI> _goldBarUI;
    engine::Ref<LifeBarUI> _lifeBarUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows or hides the bar's own object.
  void SetGuildStarChestBarStatus(bool status);
  void OnGuildStarChestButtonClicked();
  // One tick of the countdown: the time left, or, once the chest has ended, the bar hidden and
  // the chest popup closed.
  void RefreshCountdown();

  bool IsGuildStarChestPopupShowing() const { return _isGuildStarChestPopupShowing; }
  bool IsCountdownRunning() const { return _countdown.IsRunning(); }

 private:
  void ArrangeGuildStarChestBar();
  void WriteRemainingTime();
  void Subscribe();
  void Unsubscribe();
  void OnGuildStarChestEndTimestampUpdated(std::int32_t);
  void OnGuildJoinOrLeave();
  void OnGuildStarChestPopupOpen();
  void OnGuildStarChestPopupClose();
  void OnGuildStarChestRewardChestOpen(const GuildStarChestReward& reward);
  void OnGuildStarChestRewardPopupClose();
  void OnGuildJoinStarChestJoinButtonClick();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<GuildStarChestController> _guildStarChestController;
  engine::Ref<TimeController> _timeController;

  bool _isGuildStarChestPopupShowing = false;
  std::optional<GuildStarChestReward> _claimedGuildStarChestReward;
  engine::Coroutine _countdown;
  bool _subscribed = false;
};

}  // namespace orvane
