/*
 * Chooses the heading from the reachability at start: if the network is reachable, the failure is
 * put down to the server.
 */
#include "game/core/NoConnectionPopup.h"

#include "engine/ui/Text.h"
#include "platform/device/InternetReachability.h"

namespace orvane {

void NoConnectionPopup::Start() {
  // The same reachability the backend client answers IsNetworkConnected with.
  const bool connected = platform::InternetReachability::Current().IsReachable();
  if (engine::Text* header = _sceneReferences._headerText.Get()) {
    header->SetText(connected ? kInternalServerErrorText : kNoInternetText);
  }
}

void NoConnectionPopup::OnCloseButtonClicked() {
  // Once the popup is closed, another tap neither repeats the sound nor calls ClosePopup again.
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
}

}  // namespace orvane
