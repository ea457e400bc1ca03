#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rewards/GuildTournamentReward.h"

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
class GuildTournamentController;
class TimeController;

// The team tournament's button in the menu's right column: "Join" while the player has no
// tournament and one is announced, the time left while the joined tournament runs, "Finished"
// until its prize is claimed. The menu scene switches it on while the tournament is the team
// event. When the countdown sees the end it shows "Finished" and closes the tournament popup if
// that popup is the one on screen. A tap opens the tournament popup in a team and the invitation
// to join one otherwise. A claimed prize freezes the gold bar and flies in when the popup has
// closed; a claim answered after the popup went flies in at once.
//
// Enabled: its state is reset, it arranges itself and then subscribes; disabled: it unsubscribes.
class GuildTournamentBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<orvane::MenuUI> _menuUI;
    engine::Ref<orvane::GuildMenuPage> _guildMenuPage;
    engine::Ref<engine::Button> _guildTournamentBarButton;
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

  void SetGuildTournamentBarStatus(bool status);
  void OnGuildTournamentButtonClicked();
  // One tick of the countdown: the time left, or, once finished, "Finished" and the popup closed.
  void RefreshCountdown();

  bool IsGuildTournamentPopupShowing() const { return _isGuildTournamentPopupShowing; }
  bool IsCountdownRunning() const { return _countdown.IsRunning(); }

 private:
  void ArrangeGuildTournamentBar();
  void WriteRemainingTime();
  void Subscribe();
  void Unsubscribe();
  void FlyClaimedRewardIn();
  void OnGuildTournamentEndTimestampUpdated(std::int32_t);
  void OnGuildJoinOrLeave();
  void OnGuildTournamentRewardClaim(const GuildTournamentReward& reward);
  void OnGuildTournamentPopupOpen();
  void OnGuildTournamentPopupClose();
  void OnGuildJoinTournamentJoinButtonClick();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<GuildTournamentController> _guildTournamentController;
  engine::Ref<TimeController> _timeController;

  bool _isGuildTournamentPopupShowing = false;
  std::optional<GuildTournamentReward> _claimedGuildTournamentReward;
  engine::Coroutine _countdown;
  bool _subscribed = false;
};

}  // namespace orvane
