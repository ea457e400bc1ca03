/*
 * Shows a question and runs the chosen answer's callback, then closes the popup with the shared
 * close callback, whichever button was pressed.
 */
#include "game/teams/screens/GuildQuestionPopup.h"

#include "engine/ui/Text.h"
#include "game/teams/GuildQuestionPopupArgs.h"

namespace orvane {

void GuildQuestionPopup::ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) {
  // Arguments of another type, or none, give null here, and the popup keeps its texts and
  // callbacks unchanged.
  auto* args = dynamic_cast<GuildQuestionPopupArgs*>(popupArgs.get());
  if (args == nullptr) return;
  _onAccept = args->OnAccept;
  _onDecline = args->OnDecline;
  _onClose = args->OnPopupClose;
  if (engine::Text* t = _sceneReferences._titleText.Get()) t->SetText(args->Title);
  if (engine::Text* t = _sceneReferences._descriptionText.Get()) t->SetText(args->Description);
}

void GuildQuestionPopup::OnAcceptButtonClicked() {
  // A second tap after closing must not run the answer again.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (_onAccept) _onAccept();
  ClosePopup(true, _onClose);
}

void GuildQuestionPopup::OnDeclineButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  if (_onDecline) _onDecline();
  ClosePopup(true, _onClose);
}

}  // namespace orvane
