/*
 * Fetches the controllers when the popup starts, stores the current total score as the last one
 * seen, and keeps the close callback from the arguments until the close button hands it to
 * ClosePopup.
 */
#include "game/rankings/LeaderboardPopup.h"

#include "engine/core/GameObject.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"
#include "game/rankings/RankingBoard.h"

namespace orvane {

void LeaderboardPopup::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _rankingController = registry->RankingController;
  _sessionDataController = registry->SessionDataController;
  if (UserController* user = _userController.Get())
    user->SetLeaderboardPreviousTotalScore(LeaderboardTotalScore(*user));
}

void LeaderboardPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // Null arguments leave the callback as it was.
  if (popupArgs) _onClose = popupArgs->OnPopupClose;
}

void LeaderboardPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
