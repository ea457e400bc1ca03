#include "game/core/NoConnectionPopup.h"

#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/profile/NetworkController.h"

namespace orvane {

void NoConnectionPopup::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  const NetworkController* network = registry != nullptr ? registry->NetworkController.Get() : nullptr;
  const bool connected = network != nullptr && network->IsNetworkConnected();
  if (engine::Text* header = _sceneReferences.HeaderText.Get()) {
    header->SetText(connected ? kInternalServerErrorText : kNoInternetText);
  }
}

void NoConnectionPopup::OnCloseButtonClicked() {
  if (IsPopupAlreadyClosed()) return;
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
}

}  // namespace orvane
