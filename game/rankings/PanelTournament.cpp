/*
 * Runs the tournament panel from opening to claim. Start waits for a synced profile,
 * LoadTournamentData asks for the ranking and the rewards, and OnTournamentDataReceived picks the
 * running layout with its countdown or the finished layout with its claim button, then fills the
 * rows. A successful claim goes through LoadTournamentData again, so one handler serves both the
 * first load and the reload. The sync and data handlers stop when the panel has closed, while a
 * successful claim still delivers its prize.
 */
#include "game/rankings/PanelTournament.h"

#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/MessagePopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rankings/TournamentController.h"
#include "game/rankings/TournamentItem.h"
#include "game/rankings/TournamentPopup.h"
#include "game/teams/screens/TeamEventCountdown.h"

namespace orvane {
namespace {

constexpr const char* kNoNetworkMessage = "网络未连接!";
constexpr const char* kServerUnreachableMessage = "连接服务器失败!\n请稍候重试";

// An empty reference is skipped, here and in the two helpers below, so a part that is not set does
// not stop the rest of a layout.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
template <class T>
void SetPartActive(const engine::Ref<T>& ref, bool active) {
  if (T* part = ref.Get()) part->GetGameObject()->SetActive(active);
}
void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
  if (engine::Text* text = ref.Get()) text->SetText(value);
}
const char* Bool(bool value) { return value ? "True" : "False"; }
// World space makes the heights comparable even when the two rows have different parents.
float WorldY(engine::RectTransform* rt) { return engine::RectLayout::GetWorldRect(rt).Center().y; }

}  // namespace

// Without a registry the references stay empty; on a first start the panel then skips the sync,
// finds no tournament controller and ends at the warning.
void PanelTournament::TakeServices() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _tournamentController = registry->TournamentController;
  _syncController = registry->SyncController;
  _timeController = registry->TimeController;
  _rewardController = registry->RewardController;
  _popupController = registry->PopupController;
  _networkController = registry->NetworkController;
  _supportLogController = registry->SupportLogController;
}

TournamentItem* PanelTournament::UserTournamentItem() const { return _userTournamentItem.Get(); }

// ---- Opening ------------------------------------------------------------------------------------

void PanelTournament::Start() {
  TakeServices();
  // This has to run before SetInteractable below, which does nothing until the canvas group has
  // been looked up.
  ResetPanel();
  const SceneReferences& r = _sceneReferences;
  // The preloader is switched off with the other parts and comes back on a few lines down.
  for (const auto* part : {&r._tournamentDescParent, &r._headersParent, &r._goldRewardParent, &r._powerUpRewardParent,
                           &r._noRewardParent, &r._preloader, &r._warning}) {
    SetActive(*part, false);
  }
  SetPartActive(r._claimRewardButton, false);
  SetPartActive(r._tempTournamentItem, false);
  SetPreloader(true);
  SetInteractable(false);
  SyncController* sync = _syncController.Get();
  // With no sync controller there is nothing to wait for, so the load goes ahead and its own
  // result decides what is shown.
  if (sync == nullptr || sync->IsUserFullySynced()) {
    OnSyncSuccess();
    return;
  }
  // The handlers are in place before SyncNow, so an answer raised during the call still reaches
  // them.
  SubscribeSync();
  sync->SyncNow();
}

void PanelTournament::OnDestroy() {
  UnsubscribeSync();
  StopCountdown();
  DestroyRows();
}

void PanelTournament::ResetPanel() {
  _userTournamentItem.Reset();
  // The countdown is stopped before its handle is cleared; the other way round, a running
  // coroutine could no longer be reached to stop it.
  StopCountdown();
  _tournamentTimerCoroutine = {};
  _canvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
  engine::ScrollRect* scroll = _sceneReferences._tournamentScrollRect.Get();
  _tournamentScrollRectTransform = scroll != nullptr ? scroll->GetGameObject()->GetRectTransform() : nullptr;
}

void PanelTournament::SetPreloader(bool visible) { SetActive(_sceneReferences._preloader, visible); }

void PanelTournament::SetInteractable(bool interactable) {
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(interactable);
}

// The popup may report itself closed while its objects are still active, so both are asked. The
// destroyed check comes first, which keeps a destroyed panel from being asked for its game object.
// Without a popup reference, the object's own state decides.
bool PanelTournament::IsPanelClosed() const {
  if (IsDestroyed() || !GetGameObject()->ActiveInHierarchy()) return true;
  const TournamentPopup* popup = _sceneReferences._tournamentPopup.Get();
  return popup != nullptr && popup->IsPopupAlreadyClosed();
}

void PanelTournament::SubscribeSync() {
  SyncController* sync = _syncController.Get();
  // The flag keeps a second call from adding the handlers twice, and lets UnsubscribeSync be
  // called freely, as OnDestroy does whether or not a sync was started.
  if (sync == nullptr || _syncSubscribed) return;
  _syncSubscribed = true;
  sync->OnSyncSuccess.Subscribe(this, &PanelTournament::OnSyncSuccess);
  sync->OnSyncFail.Subscribe(this, &PanelTournament::OnSyncFail);
}

void PanelTournament::UnsubscribeSync() {
  if (!_syncSubscribed) return;
  _syncSubscribed = false;
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &PanelTournament::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &PanelTournament::OnSyncFail);
  }
}

void PanelTournament::OnSyncSuccess() {
  // Unsubscribing comes before the closed check, so later syncs do not call into a panel that has
  // already closed.
  UnsubscribeSync();
  if (!IsPanelClosed()) LoadTournamentData();
}

void PanelTournament::OnSyncFail() {
  UnsubscribeSync();
  if (IsPanelClosed()) return;
  SetPreloader(false);
  SetInteractable(true);
  SetWarningStatus(true);
}

void PanelTournament::LoadTournamentData() {
  TournamentController* tournament = _tournamentController.Get();
  if (tournament == nullptr) {
    // A missing controller takes the same path as a failed request, which removes the preloader
    // and shows the warning.
    OnTournamentDataReceived(false, false, nullptr, nullptr);
    return;
  }
  engine::Ref<PanelTournament> self(this);
  tournament->GetTournamentData([self](bool isSuccess, bool isTournamentActive,
                                       const std::vector<TournamentPlayerDTO>* ranking,
                                       const std::vector<TournamentRewardDTO>* rewards) {
    if (PanelTournament* panel = self.Get())
      panel->OnTournamentDataReceived(isSuccess, isTournamentActive, ranking, rewards);
  });
}

void PanelTournament::OnTournamentDataReceived(bool isSuccess, bool isTournamentActive,
                                               const std::vector<TournamentPlayerDTO>* ranking,
                                               const std::vector<TournamentRewardDTO>* rewards) {
  if (IsPanelClosed()) return;
  SetPreloader(false);
  SetInteractable(true);
  // A success without both lists is treated as a failure, so the code below can dereference them.
  if (!isSuccess || ranking == nullptr || rewards == nullptr) {
    SetWarningStatus(true);
    return;
  }
  SetWarningStatus(false);
  const std::map<std::int32_t, TournamentReward> table = TournamentController::ToRewardTable(*rewards);
  const UserController* user = _userController.Get();
  const std::string me = user != nullptr ? user->GetUserId() : std::string();
  // This stays in place when the player is not in the ranking, and is then used for the reward
  // lookup, the rank text and the log line.
  _userTournamentRank = kMissingUserRank;
  for (const TournamentPlayerDTO& player : *ranking) {
    if (player.userId == me) {
      _userTournamentRank = player.rank;
      break;
    }
  }
  // The rank must be settled by now, because the finished layout reads it to print the rank and to
  // choose the reward.
  if (isTournamentActive) {
    ArrangeActiveTournament();
  } else {
    ArrangeInactiveTournament(table);
  }
  FillRows(*ranking, table);
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log("Tournament Popup Opened. Rank: " + std::to_string(_userTournamentRank), typeid(PanelTournament),
             SupportLogType::INFO);
  }
}

// ---- Layouts ------------------------------------------------------------------------------------

void PanelTournament::ArrangeActiveTournament() {
  const SceneReferences& r = _sceneReferences;
  // SetWarningStatus(false) has just hidden the close button, so the running layout has to bring
  // it back.
  if (TournamentPopup* popup = r._tournamentPopup.Get()) popup->SetCloseButtonStatus(true);
  SetPartActive(r._claimRewardButton, false);
  SetActive(r._activeTournamentDescParent, true);
  SetActive(r._inactiveTournamentDescParent, false);
  SetActive(r._tournamentDescParent, true);
  SetActive(r._headersParent, true);
  if (engine::RectTransform* list = _tournamentScrollRectTransform.Get()) {
    list->SetSizeDelta(_activeTournamentScrollRectSizeDelta);
  }
  SetPartActive(r._tournamentScrollRect, true);
  // The time is written here as well, so the text does not depend on when the countdown first
  // ticks.
  if (const TournamentController* tournament = _tournamentController.Get()) {
    SetText(r._tournamentTimerText,
            TimeController::GetPrettyTimeTextAlternate(tournament->GetRemainingTimestampToTournamentFinish(), true));
  }
  // A reload can arrive here with the countdown still going; the check prevents a second one
  // beside it.
  if (!_tournamentTimerCoroutine.IsRunning()) {
    _tournamentTimerCoroutine = StartCoroutine(TeamEventCountdown([this] { UpdateTournamentTimer(); }));
  }
}

void PanelTournament::ArrangeInactiveTournament(const std::map<std::int32_t, TournamentReward>& rewards) {
  const SceneReferences& r = _sceneReferences;
  // The close button goes away here, which leaves the claim button as the panel's way forward.
  if (TournamentPopup* popup = r._tournamentPopup.Get()) popup->SetCloseButtonStatus(false);
  SetActive(r._inactiveTournamentDescParent, true);
  SetActive(r._activeTournamentDescParent, false);
  SetActive(r._tournamentDescParent, true);
  SetActive(r._headersParent, true);
  if (engine::RectTransform* list = _tournamentScrollRectTransform.Get()) {
    list->SetSizeDelta(_inactiveTournamentScrollRectSizeDelta);
  }
  SetPartActive(r._tournamentScrollRect, true);
  // The reward is kept in a field because the claim handler later sends it along with its request.
  _earnedTournamentReward =
      TournamentController::GetAppropriateTournamentRewardFromGivenTournamentRewards(_userTournamentRank, rewards);

  SetText(r._tournamentRankText, "#" + std::to_string(_userTournamentRank));
  // All three reward parts are cleared first, so a reload cannot leave the previous one showing
  // beside the new one.
  SetActive(r._goldRewardParent, false);
  SetActive(r._powerUpRewardParent, false);
  SetActive(r._noRewardParent, false);
  // Gold takes precedence: a reward with 50 gold and 2 power-ups shows the gold part with "50" and
  // leaves the power-up part hidden. With neither above zero, the no-reward part appears and the
  // button reads "Next", yet it still goes through the same claim.
  if (_earnedTournamentReward.GoldRewardAmount > 0) {
    SetActive(r._goldRewardParent, true);
    SetText(r._goldRewardText, std::to_string(_earnedTournamentReward.GoldRewardAmount));
    SetText(r._claimRewardButtonText, "Claim");
  } else if (_earnedTournamentReward.PowerUpReward.powerUpAmount > 0) {
    SetActive(r._powerUpRewardParent, true);
    SetText(r._powerUpRewardText, std::to_string(_earnedTournamentReward.PowerUpReward.powerUpAmount));
    SetText(r._claimRewardButtonText, "Claim");
  } else {
    SetActive(r._noRewardParent, true);
    SetText(r._claimRewardButtonText, "Next");
  }
  SetPartActive(r._claimRewardButton, true);
}

// The close button follows the warning, so a failed load can be left and a good answer starts
// without the button until a layout decides. The text is chosen only when the warning is shown,
// and a missing network controller reads as no connection.
void PanelTournament::SetWarningStatus(bool status) {
  const SceneReferences& r = _sceneReferences;
  if (status) {
    const NetworkController* network = _networkController.Get();
    SetText(r._warningText,
            network != nullptr && network->IsNetworkConnected() ? "Server Error!\nTry Again Later" : "No Connection");
  }
  SetActive(r._warning, status);
  if (TournamentPopup* popup = r._tournamentPopup.Get()) popup->SetCloseButtonStatus(status);
}

// ---- Rows ---------------------------------------------------------------------------------------

void PanelTournament::DestroyRows() {
  for (const auto& row : _instantiatedTournamentItems) engine::Destroy(row);
  _instantiatedTournamentItems.clear();
}

void PanelTournament::FillRows(const std::vector<TournamentPlayerDTO>& ranking,
                               const std::map<std::int32_t, TournamentReward>& rewards) {
  const SceneReferences& r = _sceneReferences;
  // Old rows are destroyed first, so a reload does not append a second ranking below the first.
  DestroyRows();
  _userTournamentItem.Reset();
  UserController* user = _userController.Get();
  const std::string me = user != nullptr ? user->GetUserId() : std::string();
  engine::RectTransform* container = r._tournamentContainer.Get();
  for (std::size_t i = 0; i < ranking.size(); ++i) {
    const TournamentPlayerDTO& player = ranking[i];
    engine::GameObject* go = engine::Resources::Instantiate(r._tournamentItemPrefab, container);
    if (go == nullptr) continue;
    auto* item = go->GetComponent<TournamentItem>();
    // An instance without the row component is destroyed at once, since it would otherwise stay in
    // the container with nothing in _instantiatedTournamentItems to remove it later.
    if (item == nullptr) {
      engine::Destroy(go);
      continue;
    }
    const bool isMe = player.userId == me;
    // The player's own row takes the nickname from the local profile, not from the ranking entry.
    const std::string& nickname = isMe && user != nullptr ? user->GetNickname() : player.nickname;
    const TournamentReward reward =
        TournamentController::GetAppropriateTournamentRewardFromGivenTournamentRewards(player.rank, rewards);
    item->Init(player.rank, nickname, player.countryCode, player.starAmount, isMe, reward);
    go->SetActive(true);
    _instantiatedTournamentItems.emplace_back(go);
    if (!isMe) continue;
    _userTournamentItem = item;
    // The sticky row gets the same data as the player's real row, so it can stand in for it while
    // scrolling.
    if (TournamentItem* sticky = r._tempTournamentItem.Get()) {
      sticky->Init(player.rank, nickname, player.countryCode, player.starAmount, true, reward);
    }
    if (user != nullptr) {
      user->SetTournamentStarAmount(player.starAmount);
      // The entry above is taken by list position, not by rank number. With stars 90, 75 and 60
      // and the player third, 60 is stored as their own amount and 75 as the amount above; a
      // player in first place gets -1.
      user->SetTournamentAboveUserStarAmount(i == 0 ? -1 : ranking[i - 1].starAmount);
    }
  }
  // The layout is forced before scrolling and before UpdateStickyRow, which compares row positions
  // and needs those of the new rows.
  if (container != nullptr) engine::RectLayout::ForceUpdate(container);
  if (engine::ScrollRect* scroll = r._tournamentScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
  UpdateStickyRow();
}

void PanelTournament::OnScrollRectValueChanged(engine::Vec2) { UpdateStickyRow(); }

void PanelTournament::UpdateStickyRow() {
  TournamentItem* own = _userTournamentItem.Get();
  TournamentItem* sticky = _sceneReferences._tempTournamentItem.Get();
  if (own == nullptr || sticky == nullptr) return;
  // World y grows upwards, so a smaller value is lower. With the real row at 120 and the sticky
  // one at 150 the sticky row shows; at 180, or level with it at 150, it hides.
  const bool below =
      WorldY(own->GetGameObject()->GetRectTransform()) < WorldY(sticky->GetGameObject()->GetRectTransform());
  sticky->GetGameObject()->SetActive(below);
}

// Scrolls so that the given row sits near the middle of the list, held within both ends. With the
// viewport at y 0, a list height of 600 and a content height of 2000, a row at -900 gives target
// 600, which is set directly. A row at -200 gives -100 and snaps to the top; one at -1800 gives
// 1500, past the limit of 1400, and snaps to the bottom.
void PanelTournament::SnapTournamentScrollRect(engine::RectTransform* row) {
  engine::ScrollRect* scroll = _sceneReferences._tournamentScrollRect.Get();
  engine::RectTransform* list = _tournamentScrollRectTransform.Get();
  engine::RectTransform* content = _sceneReferences._tournamentContainer.Get();
  if (row == nullptr || scroll == nullptr || list == nullptr || content == nullptr) return;
  // The row's local position is read below, so the layout has to be current first.
  engine::RectLayout::ForceUpdate(content);
  const engine::RectTransform* viewport = scroll->GetViewport() != nullptr ? scroll->GetViewport() : list;
  const float listHeight = engine::RectLayout::GetSize(list).y;
  const float target = -(viewport->GetLocalPosition().y + row->GetLocalPosition().y + listHeight * 0.5f);
  if (target <= 0.0f) {
    scroll->SetVerticalNormalizedPosition(1.0f);
  } else if (target >= engine::RectLayout::GetSize(content).y - listHeight) {
    scroll->SetVerticalNormalizedPosition(0.0f);
  } else {
    content->SetAnchoredPosition({content->GetAnchoredPosition().x, target});
  }
}

// ---- Countdown ----------------------------------------------------------------------------------

void PanelTournament::UpdateTournamentTimer() {
  const TournamentController* tournament = _tournamentController.Get();
  if (tournament == nullptr) return;
  // The text is written before the finish check, so the last tick still shows its value before the
  // countdown stops.
  SetText(_sceneReferences._tournamentTimerText,
          TimeController::GetPrettyTimeTextAlternate(tournament->GetRemainingTimestampToTournamentFinish(), true));
  // The panel keeps its running layout until it is opened again.
  if (tournament->IsTournamentFinished()) StopCountdown();
}

void PanelTournament::StopCountdown() {
  if (_tournamentTimerCoroutine.IsRunning()) StopCoroutine(_tournamentTimerCoroutine);
}

// ---- Claim --------------------------------------------------------------------------------------

void PanelTournament::OnClaimTournamentRewardButtonClicked() {
  if (IsPanelClosed()) return;
  // Blocking the panel while the request runs keeps a second press from sending another claim.
  SetPreloader(true);
  SetInteractable(false);
  const NetworkController* network = _networkController.Get();
  TournamentPopup* popup = _sceneReferences._tournamentPopup.Get();
  if (network == nullptr || !network->IsNetworkConnected()) {
    // The connection is tested once more as the message is chosen.
    const std::string message =
        network != nullptr && network->IsNetworkConnected() ? kServerUnreachableMessage : kNoNetworkMessage;
    if (popup == nullptr) return;
    // The callback captures this reference and not the panel, because it runs as part of closing
    // the popup the panel belongs to.
    engine::Ref<PopupController> popups = _popupController;
    // The record's close callback runs too, so the bar does not take the popup for open.
    popup->CloseTournamentPopup(false, [popups, message, onClose = popup->TakeCloseCallback()] {
      // The close callback runs before the message popup is requested, so whoever waits for the
      // close hears of it first.
      VexoActionExtension::SafeInvoke(onClose);
      if (PopupController* p = popups.Get()) {
        p->ShowMessagePopup(std::make_shared<MessagePopupArgs>(message, nullptr, nullptr));
      }
    });
    return;
  }
  TournamentController* tournament = _tournamentController.Get();
  if (tournament == nullptr) {
    // No request can be sent, so the panel is handed back to the player as it was.
    SetPreloader(false);
    SetInteractable(true);
    return;
  }
  engine::Ref<PanelTournament> self(this);
  engine::Ref<TournamentPopup> popupRef(popup);
  engine::Ref<SupportLogController> support = _supportLogController;
  // The answer is the backend's word on this claim whatever happened to the panel meanwhile, so
  // the prize and the claim callback travel with the request.
  tournament->ClaimTournamentReward([self, popupRef, support, reward = _earnedTournamentReward,
                                     onClaim = popup != nullptr
                                                   ? popup->ClaimCallback()
                                                   : std::function<void(const TournamentReward&)>()](bool isSuccess) {
    PanelTournament* panel = self.Get();
    // A destroyed panel counts as closed, so wherever closed is false below, the panel pointer can
    // be used.
    const bool closed = panel == nullptr || panel->IsPanelClosed();
    SupportLogController* log = support.Get();
    if (log != nullptr) {
      log->Log(std::string("Tournament Reward Claim Response. Is Success: ") + Bool(isSuccess) +
                   " - Is Popup Closed: " + Bool(closed),
               typeid(PanelTournament), SupportLogType::INFO);
    }
    if (isSuccess) {
      // Out of the tournament on the backend: the prize is granted even when the popup went.
      if (TournamentPopup* popup = popupRef.Get()) {
        // One of the two routes runs, not both: the popup while it still exists, even if already
        // closed, otherwise the callback that was copied into the request.
        popup->ClaimTournamentReward(reward);
      } else {
        VexoActionExtension::SafeInvoke(onClaim, reward);
      }
      if (log != nullptr) {
        log->Log("Tournament Reward Claimed. Gold Reward: " + std::to_string(reward.GoldRewardAmount),
                 typeid(PanelTournament), SupportLogType::INFO);
      }
      // The preloader stays until the reload answers.
      if (!closed) panel->LoadTournamentData();
      return;
    }
    // A refused claim on a closed panel has nothing to restore.
    if (closed) return;
    // Refused: the button stays and can be pressed again.
    panel->SetPreloader(false);
    panel->SetInteractable(true);
  });
}

}  // namespace orvane
