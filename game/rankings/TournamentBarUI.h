#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rewards/TournamentReward.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace orvane {

class GoldBarUI;
class UserController;
class PopupController;
class AudioController;
class TournamentController;
class TimeController;
class NetworkController;
class SessionDataController;

// The solo tournament's button in the menu's left column. Three faces: "Join" while the player is
// in no tournament, the countdown while one runs, "Finished" once it has ended (the warning badge
// shows on the inactive face). When the menu shows it after a level, the level's stars (read once
// from the session) fly into the button, at most five, while the tournament runs. A tap opens the
// tournament popup, the first time in a run behind the nickname popup when the nickname was never
// chosen. The countdown runs in real time from the next whole second of the unscaled clock; at 0
// the bar shows "Finished" and closes the tournament popup if it is on screen. A claimed prize
// with gold freezes the gold bar and flies in when the popup closes; a claim answered after the
// popup went flies in at once. It reads every state from TournamentController.
//
// Enabled: reset, the stars' fly-in, the faces, then the three subscriptions; disabled: unsubscribed.
class TournamentBarUI : public engine::Component {
 public:
  static constexpr int kMaxFlyingStars = 5;

  struct SceneReferences {
    engine::Ref<engine::Button> _tournamentBarButton;
    engine::Ref<engine::RectTransform> _activeStateRectTransform;
    engine::Ref<engine::Text> _activeStateText;
    engine::Ref<engine::RectTransform> _inactiveStateRectTransform;
    engine::Ref<engine::Text> _inactiveStateText;
    engine::Ref<engine::RectTransform> _lockedStateRectTransform;
    engine::Ref<engine::GameObject> _tournamentWarning;
    engine::Ref<engine::GameObject> _tournamentRankUp;
    engine::Ref<engine::GameObject> _collectStarItemParent;
    engine::Ref<engine::RectTransform> _collectStarItemContainer;
    std::string _collectStarItemPrefab;  // pool template of one flying star
    engine::Ref<GoldBarUI> _goldBarUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetTournamentBarStatus(bool status);
  void OnTournamentButtonClicked();
  // One tick of the countdown: the time left; at the end "Finished" and the popup closed.
  void UpdateTournamentTimer();
  void CollectStar(std::int32_t starAmount);
  void HideTournamentWarning(bool animate);
  void HideTournamentRankUp(bool animate);
  void ShowTournamentRankUp() {}
  bool CheckTournamentRankUpShowRequirement() const { return false; }

  bool IsTournamentPopupShowing() const { return _isTournamentPopupShowing; }
  bool IsCountdownRunning() const { return _tournamentTimerCoroutine.IsRunning(); }
  // Stars of the fly-in launched so far (a test's view of the sequence).
  int LaunchedStarCount() const { return _launchedStars; }

 private:
  void ArrangeTournamentBar();
  void ShowTournamentWarning();
  void HideBadge(engine::GameObject* badge, bool animate);
  engine::Routine CollectStarRoutine(std::int32_t starAmount);
  void Subscribe();
  void Unsubscribe();
  void FlyClaimedRewardIn();
  void OnTournamentRewardClaim(const TournamentReward& reward);
  void OnTournamentPopupOpen();
  void OnTournamentPopupClose();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<TournamentController> _tournamentController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SessionDataController> _sessionDataController;

  bool _isTournamentPopupShowing = false;
  engine::Coroutine _tournamentTimerCoroutine;
  std::optional<TournamentReward> _claimedTournamentReward;
  engine::Coroutine _collectStarCoroutine;
  int _launchedStars = 0;
  bool _subscribed = false;
};

}  // namespace orvane
