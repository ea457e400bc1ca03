#include "game/rewards/LifeController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/profile/UserController.h"

namespace orvane {

void LifeController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
  }
}

std::int32_t LifeController::MaxLife() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetEnergyABStatus() == 1 ? 10 : 5;
}

bool LifeController::IsLifeInfinite() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetInfiniteLifeTimestamp() >= Now();
}

std::int32_t LifeController::GetCurrentLife() const {
  const UserController* user = _userController.Get();
  const std::int32_t max = MaxLife();
  if (user == nullptr || IsLifeInfinite()) return max;
  const std::int64_t gap = std::max<std::int64_t>(0, std::int64_t{user->GetFullLifeTimestamp()} - Now());
  if (gap == 0 || TimestampUnitFill <= 0) return max;
  if (gap >= std::int64_t{TimestampUnitFill} * max) return 0;
  const float units = static_cast<float>(gap) / static_cast<float>(TimestampUnitFill);
  return max - static_cast<std::int32_t>(std::ceil(units));
}

void LifeController::EarnLife(std::int32_t earnAmount) {
  engine::Debug::Log("LifeController: EarnLife(" + std::to_string(earnAmount) + ") is not available in this build");
}

void LifeController::LooseLife(std::int32_t looseAmount) {
  engine::Debug::Log("LifeController: LooseLife(" + std::to_string(looseAmount) + ") is not available in this build");
}

std::int32_t LifeController::Now() const {
  const TimeController* time = _timeController.Get();
  return time != nullptr ? time->GetClientUTCTimestamp() : 0;
}

}  // namespace orvane
