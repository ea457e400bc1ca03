#include "game/profile/SyncController.h"

#include <algorithm>
#include <vector>

#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

SyncController::SyncController() : _logController(VexoLogLevels::Log, "SyncController") {}

void SyncController::Init() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  _isSyncInProgress = false;
}

UserController* SyncController::Store() const {
  if (UserController* store = _userController.Get()) return store;
  if (ControllerManager* registry = ControllerManager::Instance()) return registry->UserController.Get();
  return nullptr;
}

void SyncController::TriggerSyncFlag(SyncFlagEnum flag) {
  UserController* store = Store();
  if (store == nullptr) return;
  const std::vector<SyncFlagEnum>& pending = store->GetSyncFlagEnumList();
  if (std::find(pending.begin(), pending.end(), flag) != pending.end()) return;
  std::vector<SyncFlagEnum> list = pending;
  list.push_back(flag);
  store->SetSyncFlagEnumList(std::move(list));
}

bool SyncController::IsUserFullySynced() const {
  if (_isSyncInProgress) return false;
  UserController* store = Store();
  return store == nullptr || store->GetSyncFlagEnumList().empty();
}

}  // namespace orvane
