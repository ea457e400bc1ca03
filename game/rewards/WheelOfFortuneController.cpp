#include "game/rewards/WheelOfFortuneController.h"

#include "engine/core/Log.h"

namespace orvane {

bool WheelOfFortuneController::ShouldShowWheelOfFortunePopupAutomatic() const {
  engine::Debug::Log("WheelOfFortuneController: the lucky wheel is not in this build; its automatic popup is not due");
  return false;
}

void WheelOfFortuneController::ShowWheelOfFortunePopupAutomatic() {
  engine::Debug::Log("WheelOfFortuneController: the lucky wheel is not in this build; nothing is shown");
}

}  // namespace orvane
