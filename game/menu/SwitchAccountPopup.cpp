/*
 * Fills the account-switch question from its argument record and turns either button into one
 * callback followed by a close. Arranging has to come first, since it stores the callbacks that
 * the buttons later run. The preloader pair locks and unlocks the popup in between.
 */
#include "game/menu/SwitchAccountPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/SwitchAccountPopupArgs.h"

namespace orvane {

void SwitchAccountPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // A null pointer and a record of another type both end up as null here; the inner check tells
  // them apart, and a foreign record still gives its close callback.
  auto* args = dynamic_cast<SwitchAccountPopupArgs*>(popupArgs.get());
  if (args == nullptr) {
    engine::Debug::LogError("SwitchAccountPopup: arranged without its own record; both buttons only close it");
    if (popupArgs) _onClose = popupArgs->OnPopupClose;
  } else {
    _switchNickname = args->SwitchNickname;
    _switchLevel = args->SwitchLevel;
    _onSwitchAccount = args->OnSwitchAccount;
    _onNotSwitchAccount = args->OnNotSwitchAccount;
    _onClose = args->OnPopupClose;
  }
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(false);
  if (engine::Text* nickname = _sceneReferences._nicknameText.Get()) nickname->SetText(_switchNickname);
  if (engine::Text* level = _sceneReferences._levelText.Get())
    level->SetText(engine::Format("Level {0}", _switchLevel));
}

// Shared by both buttons. The callback runs while the popup is still up, and the stored close
// callback travels with the close request.
void SwitchAccountPopup::Answer(const Action& callback) {
  PlayClickButtonAudio();
  VexoActionExtension::SafeInvoke(callback);
  ClosePopup(true, _onClose);
}

void SwitchAccountPopup::OnSwitchAccountButtonClicked() { Answer(_onSwitchAccount); }

void SwitchAccountPopup::OnNotSwitchAccountButtonClicked() { Answer(_onNotSwitchAccount); }

void SwitchAccountPopup::ShowPreloader() {
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(true);
  // The group sits on the popup's own object, so one switch covers all its buttons.
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(false);
}

void SwitchAccountPopup::HidePreloader() {
  if (engine::GameObject* preloader = _sceneReferences._preloader.Get()) preloader->SetActive(false);
  if (auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>()) group->SetInteractable(true);
}

}  // namespace orvane
