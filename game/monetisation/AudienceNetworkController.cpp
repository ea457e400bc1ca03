/*
 * Fills five references from the registry at start; without a registry they stay unset, which
 * affects no other method of the class, as none reads them.
 */
#include "game/monetisation/AudienceNetworkController.h"

#include "game/core/ControllerManager.h"

namespace orvane {

void AudienceNetworkController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _networkController = registry->NetworkController;
  _syncController = registry->SyncController;
  _supportLogController = registry->SupportLogController;
}

}  // namespace orvane
