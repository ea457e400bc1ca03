#include "game/monetisation/IncrementalOfferController.h"

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void IncrementalOfferController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void IncrementalOfferController::ArrangeIncrementalOfferType() {
  engine::Debug::Log("IncrementalOfferController: the incremental offer is not in this build; the ladder stays");
}

bool IncrementalOfferController::IsIncrementalOfferAvailable() const {
  engine::Debug::Log("IncrementalOfferController: the incremental offer is not in this build; it is not available");
  return false;
}

void IncrementalOfferController::ShowIncrementalOfferPopupAutomatic() {
  const UserController* user = _userController.Get();
  if (user == nullptr || user->GetUserLevel() < 5) return;
  engine::Debug::Log("IncrementalOfferController: the incremental offer is not available in this build");
}

}  // namespace orvane
