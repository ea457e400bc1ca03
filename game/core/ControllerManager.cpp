#include "game/core/ControllerManager.h"

namespace orvane {

bool ControllerManager::TryClaimInstance(ControllerManager* registry) {
  if (_instance.Get() != nullptr) return false;
  _instance = engine::Ref<ControllerManager>(registry);
  return true;
}

}  // namespace orvane
