/*
 * Carries the panel from start to a drawn board. Start takes the controllers from the registry and
 * ends in the sync success or failure handler, either directly or through the sync events. Success
 * selects the global tab and requests the boards, and the answer goes into _board to be drawn.
 * Both handlers unsubscribe before they check whether the panel is still open, so a closed panel
 * does not stay subscribed.
 */
#include "game/rankings/PanelLeaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"

namespace orvane {

void PanelLeaderboard::Start() {
  // Without a registry the references stay empty, and Start ends in OnSyncFail for want of a sync
  // controller.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _rankingController = registry->RankingController;
    _syncController = registry->SyncController;
    _networkController = registry->NetworkController;
    _countryFlagController = registry->CountryFlagController;
  }
  const UserController* user = _userController.Get();
  const CountryFlagController* flags = _countryFlagController.Get();
  if (user != nullptr && flags != nullptr) _board.SetFlag(flags->GetCountryFlag(user->GetCountryCode()));
  _board.SetPreloader(true);
  SyncController* sync = _syncController.Get();
  if (sync == nullptr) {
    OnSyncFail();
    return;
  }
  if (sync->IsUserFullySynced()) {
    OnSyncSuccess();
    return;
  }
  // Subscribing comes before SyncNow, so an answer raised during that call is not missed.
  sync->OnSyncSuccess.Subscribe(this, &PanelLeaderboard::OnSyncSuccess);
  sync->OnSyncFail.Subscribe(this, &PanelLeaderboard::OnSyncFail);
  sync->SyncNow();
}

void PanelLeaderboard::OnDestroy() {
  Unsubscribe();
  _board.DestroyRankingItems();
  _board.SetList(false);
  _board.SetPreloader(false);
  _board.SetWarning(false);
}

bool PanelLeaderboard::IsOpen() const {
  const engine::GameObject* go = GetGameObject();
  return go != nullptr && go->ActiveInHierarchy();
}

// Also reached with no subscription in place, when Start calls a handler directly.
void PanelLeaderboard::Unsubscribe() {
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &PanelLeaderboard::OnSyncSuccess);
    sync->OnSyncFail.Unsubscribe(this, &PanelLeaderboard::OnSyncFail);
  }
}

void PanelLeaderboard::OnSyncSuccess() {
  Unsubscribe();
  if (!IsOpen()) return;
  // The tab is selected before the boards are requested, so the answer can simply fill the current
  // board.
  _board.OnRankingTabButtonClicked(RankingTitles::global);
  GetAllLeaderboards();
}

void PanelLeaderboard::OnSyncFail() {
  Unsubscribe();
  if (!IsOpen()) return;
  ShowWarning();
}

void PanelLeaderboard::ShowWarning() {
  _board.SetList(false);
  _board.SetPreloader(false);
  _board.SetWarning(true);
  const NetworkController* network = _networkController.Get();
  if (engine::Text* text = _sceneReferences._warningText.Get()) {
    // A missing network controller counts as being offline.
    text->SetText(network != nullptr && network->IsNetworkConnected() ? kServerErrorText : kNoConnectionText);
  }
}

void PanelLeaderboard::GetAllLeaderboards() {
  RankingController* rankings = _rankingController.Get();
  if (rankings == nullptr) {
    ShowWarning();
    return;
  }
  engine::Ref<PanelLeaderboard> self(this);
  rankings->GetAllLeaderboards([self](ReturnCodes code, const RankingController::PlayerBoards* players,
                                      const RankingController::TeamBoards*, const RankingController::FriendBoard*) {
    PanelLeaderboard* panel = self.Get();
    if (panel == nullptr || !panel->IsOpen()) return;
    // The player boards are all this panel needs; the team and friend boards in the same answer
    // are ignored.
    if (code != ReturnCodes::OK || players == nullptr) {
      panel->ShowWarning();
      return;
    }
    // The boards must be taken before FillCurrentBoard, which gets no data passed to it.
    panel->_board.TakeBoards(*players);
    panel->_board.SetPreloader(false);
    panel->_board.SetWarning(false);
    panel->_board.SetList(true);
    panel->_board.FillCurrentBoard();
  });
}

}  // namespace orvane
