#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/profile/TournamentPlayerDTO.h"
#include "game/profile/TournamentRewardDTO.h"
#include "game/rewards/TournamentReward.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace orvane {

class UserController;
class TournamentController;
class SyncController;
class TimeController;
class RewardController;
class PopupController;
class NetworkController;
class SupportLogController;
class TournamentItem;
class TournamentPopup;

// The content of the solo tournament popup. Each opening uploads the profile if it is not fully
// synced, then loads the tournament and lists its ranking in the backend's order, each row with
// the prize of its rank, plus a sticky copy of the player's own row that shows while the own row
// is below it. While the tournament runs the panel counts down; once it has ended it shows the
// final rank and prize with "Claim", or "Next" when there is nothing to win (which claims all the
// same). A refused upload or load shows the warning with the close button.
//
// While a load or the claim waits the panel takes no touches, but the back key still closes the
// popup. An accepted claim grants the prize through the popup's claim callback even when it is
// answered after the popup went (the backend has already taken the player out), and reloads an
// open panel. A claim without network closes the popup (its close callback runs) and then shows
// a message. Answers to a closed panel change nothing on screen.
class PanelTournament : public engine::Component {
 public:
  static constexpr std::int32_t kMissingUserRank = 50;

  struct SceneReferences {
    engine::Ref<TournamentPopup> _tournamentPopup;
    std::string _tournamentItemPrefab;
    engine::Ref<engine::ScrollRect> _tournamentScrollRect;
    engine::Ref<engine::RectTransform> _tournamentContainer;
    engine::Ref<engine::GameObject> _tournamentDescParent;
    engine::Ref<engine::GameObject> _activeTournamentDescParent;
    engine::Ref<engine::GameObject> _inactiveTournamentDescParent;
    engine::Ref<engine::GameObject> _headersParent;
    engine::Ref<engine::GameObject> _goldRewardParent;
    engine::Ref<engine::GameObject> _powerUpRewardParent;
    engine::Ref<engine::GameObject> _noRewardParent;
    engine::Ref<engine::Text> _tournamentTimerText;
    engine::Ref<engine::Text> _tournamentRankText;
    engine::Ref<engine::Text> _goldRewardText;
    engine::Ref<engine::Text> _powerUpRewardText;
    engine::Ref<engine::Text> _claimRewardButtonText;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<TournamentItem> _tempTournamentItem;
    engine::Ref<engine::GameObject> _preloader;
    engine::Ref<engine::GameObject> _warning;
    engine::Ref<engine::Text> _warningText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  engine::Vec2 _activeTournamentScrollRectSizeDelta{-100, 2000};
  engine::Vec2 _inactiveTournamentScrollRectSizeDelta{-100, 1675};

  void Start() override;
  void OnDestroy() override;

  // Bound to the claim button and to the list's scroll event.
  void OnClaimTournamentRewardButtonClicked();
  void OnScrollRectValueChanged(engine::Vec2 position);

  // The data handler of a load: (isSuccess, isTournamentActive, ranking, rewards). Public so the
  // bench can fill the panel without the network.
  void OnTournamentDataReceived(bool isSuccess, bool isTournamentActive,
                                const std::vector<TournamentPlayerDTO>* ranking,
                                const std::vector<TournamentRewardDTO>* rewards);
  // Scrolls the list so that `row` is centred, within the list's ends.
  void SnapTournamentScrollRect(engine::RectTransform* row);
  // Shows or hides the warning, and the popup's close button with it.
  void SetWarningStatus(bool status);

  std::int32_t UserTournamentRank() const { return _userTournamentRank; }
  TournamentItem* UserTournamentItem() const;
  const TournamentReward& EarnedTournamentReward() const { return _earnedTournamentReward; }
  std::size_t RowCount() const { return _instantiatedTournamentItems.size(); }
  bool IsCountdownRunning() const { return _tournamentTimerCoroutine.IsRunning(); }

 private:
  void TakeServices();
  void ResetPanel();
  void SetPreloader(bool visible);
  void SetInteractable(bool interactable);
  bool IsPanelClosed() const;
  void SubscribeSync();
  void UnsubscribeSync();
  void OnSyncSuccess();
  void OnSyncFail();
  void LoadTournamentData();
  void ArrangeActiveTournament();
  void ArrangeInactiveTournament(const std::map<std::int32_t, TournamentReward>& rewards);
  void FillRows(const std::vector<TournamentPlayerDTO>& ranking,
                const std::map<std::int32_t, TournamentReward>& rewards);
  void DestroyRows();
  void UpdateStickyRow();
  void UpdateTournamentTimer();
  void StopCountdown();
  void OnClaimAnswered(bool isSuccess, const TournamentReward& reward);

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<TournamentController> _tournamentController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SupportLogController> _supportLogController;
  bool _syncSubscribed = false;

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::RectTransform> _tournamentScrollRectTransform;
  std::int32_t _userTournamentRank = 0;
  engine::Ref<TournamentItem> _userTournamentItem;
  TournamentReward _earnedTournamentReward;
  engine::Coroutine _tournamentTimerCoroutine;
  std::vector<engine::Ref<engine::GameObject>> _instantiatedTournamentItems;
};

}  // namespace orvane
