/*
 * Takes the amount and two callbacks from the popup's arguments, shows the amount on start, and
 * runs the claim before the close.
 */
#include "game/teams/screens/GoldHelpPopup.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/VexoActionExtension.h"
#include "game/teams/GoldHelpPopupArgs.h"

namespace orvane {

void GoldHelpPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  auto* args = dynamic_cast<GoldHelpPopupArgs*>(popupArgs.get());
  // Arguments of another type change nothing, so a new popup keeps zero gold.
  if (args == nullptr) return;
  _goldHelp = args->GoldHelp;
  _onClaim = args->OnClaim;
  _onClose = args->OnPopupClose;
}

void GoldHelpPopup::Start() {
  if (engine::Text* text = _sceneReferences._goldHelpText.Get()) text->SetText(std::to_string(_goldHelp));
}

void GoldHelpPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, _onClose);
}

void GoldHelpPopup::OnClaimGoldHelpButtonClicked() {
  // Once the popup counts as closed, a further tap cannot run the claim again.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  VexoActionExtension::SafeInvoke(_onClaim);
  ClosePopup(true, _onClose);
}

}  // namespace orvane
