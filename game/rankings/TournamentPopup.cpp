#include "game/rankings/TournamentPopup.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/rankings/TournamentPopupArgs.h"

namespace orvane {

void TournamentPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<TournamentPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _onClose = args->OnPopupClose;
  _onClaimReward = args->OnClaimReward;
  // The popup framework leaves the open callback to the popup: it runs as the popup shows.
  VexoActionExtension::SafeInvoke(args->OnPopupOpen);
}

void TournamentPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _popupController = registry->PopupController;
    _tournamentController = registry->TournamentController;
  }
}

void TournamentPopup::OnDestroy() {
  // Closed from outside (the popup controller's close of the active popup) or destroyed at once:
  // the record still hears the close.
  VexoActionExtension::SafeInvoke(TakeCloseCallback());
}

void TournamentPopup::SetCloseButtonStatus(bool status) {
  if (engine::Button* close = _sceneReferences._closeButton.Get()) close->GetGameObject()->SetActive(status);
}

void TournamentPopup::CloseTournamentPopup(bool closeDark, Action onClose) {
  ClosePopup(closeDark, std::move(onClose));
}

void TournamentPopup::ClaimTournamentReward(const TournamentReward& reward) {
  _earnedTournamentReward = reward;
  VexoActionExtension::SafeInvoke(_onClaimReward, reward);
}

void TournamentPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, TakeCloseCallback());
}

Popup::Action TournamentPopup::TakeCloseCallback() {
  if (_closeCallbackTaken) return nullptr;
  _closeCallbackTaken = true;
  return std::move(_onClose);
}

}  // namespace orvane
