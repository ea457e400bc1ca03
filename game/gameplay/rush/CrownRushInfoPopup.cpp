/*
 * Fills the UFO Rush explanation from its argument record and the player's stored tier, and turns
 * its two buttons into callbacks. The record has to be taken before Start, because Start arranges
 * the view from the copied close-button flag. Both buttons end in ClosePopup with the same close
 * callback; the play button runs its own callback first.
 */
#include "game/gameplay/rush/CrownRushInfoPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/UserController.h"

namespace orvane {

void CrownRushInfoPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  Popup::ArrangePopup(popupArgs);
  const auto* args = dynamic_cast<const CrownRushInfoPopupArgs*>(popupArgs.get());
  // A record of another type leaves the defaults: level 0, no close button and empty callbacks.
  if (args == nullptr) return;
  _level = args->Level;
  _showCloseButton = args->ShowCloseButton;
  _onPlayButtonClicked = args->OnPlayButtonClicked;
  _onClose = args->OnPopupClose;
}

void CrownRushInfoPopup::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
  }
  if (const UserController* user = _userController.Get())
    _selectedPreLevelPowerUps = user->GetLastSelectedPreLevelPowerUps();
  ArrangeUI();
}

void CrownRushInfoPopup::ArrangeUI() {
  if (engine::Button* close = _sceneReferences._closeButton.Get()) close->GetGameObject()->SetActive(_showCloseButton);
  const UserController* user = _userController.Get();
  // Without a user controller the tier is 0, which hides every mark.
  const int tier = user != nullptr ? static_cast<int>(user->GetCrownRushTier()) : 0;
  const auto& checks = _sceneReferences._crownRushCheckImages;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    // Mark i stands for tier i + 1: at tier 2, marks 0 and 1 are shown and mark 2 is hidden. Marks
    // are also switched off here, so the template's own state does not matter.
    if (engine::Transform* check = checks[i].Get()) check->GetGameObject()->SetActive(static_cast<int>(i) < tier);
  }
}

void CrownRushInfoPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void CrownRushInfoPopup::OnPlayButtonClicked() {
  // A second tap while the popup is already closed stops here; otherwise it would run the play
  // callback again.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  VexoActionExtension::SafeInvoke(_onPlayButtonClicked);
  ClosePopup(true, _onClose);
}

}  // namespace orvane
