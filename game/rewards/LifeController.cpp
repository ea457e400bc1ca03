#include "game/rewards/LifeController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinSeconds = std::numeric_limits<std::int32_t>::min();

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp(value, kMinSeconds, kMaxSeconds));
}
}  // namespace

void LifeController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
  }
  TimestampUnitFill = kUnitFillSeconds;
}

std::int32_t LifeController::Now() const {
  if (const TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return ClampToInt32(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

std::int32_t LifeController::MaxLife() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetEnergyABStatus() == 1 ? 10 : 5;
}

bool LifeController::IsLifeInfinite() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetInfiniteLifeTimestamp() >= Now();
}

std::int32_t LifeController::CalculateTimestampToFullLife() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return 0;
  return ClampToInt32(std::max<std::int64_t>(0, static_cast<std::int64_t>(user->GetFullLifeTimestamp()) - Now()));
}

std::int32_t LifeController::CalculateTimestampToNextLife() const {
  if (TimestampUnitFill <= 0) return 0;
  return CalculateTimestampToFullLife() % TimestampUnitFill;
}

std::int32_t LifeController::CalculateTimestampToEndInfiniteLife() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return 0;
  return ClampToInt32(std::max<std::int64_t>(0, static_cast<std::int64_t>(user->GetInfiniteLifeTimestamp()) - Now()));
}

std::int32_t LifeController::GetCurrentLife() const {
  const std::int32_t maxLife = MaxLife();
  if (IsLifeInfinite()) return maxLife;
  const std::int32_t gap = CalculateTimestampToFullLife();
  if (gap == 0) return maxLife;
  if (static_cast<std::int64_t>(gap) >= static_cast<std::int64_t>(TimestampUnitFill) * maxLife) return 0;
  const auto missing = static_cast<std::int32_t>(std::ceil(static_cast<float>(gap) / static_cast<float>(TimestampUnitFill)));
  return maxLife - missing;
}

std::int32_t LifeController::CalculateAppropriateLifeChangeAmount(std::int32_t changeAmount) const {
  const std::int32_t current = GetCurrentLife();
  const std::int64_t target = static_cast<std::int64_t>(current) + changeAmount;
  if (target > MaxLife()) return MaxLife() - current;
  if (target < 0) return -current;
  return changeAmount;
}

void LifeController::ChangeLife(std::int32_t changeAmount) {
  UserController* user = _userController.Get();
  if (user == nullptr || IsLifeInfinite()) return;
  const std::int64_t change = CalculateAppropriateLifeChangeAmount(changeAmount);
  const std::int64_t now = Now();
  const std::int64_t base = std::max<std::int64_t>(now, user->GetFullLifeTimestamp());
  user->SetFullLifeTimestamp(ClampToInt32(std::max(now, base - change * TimestampUnitFill)));
  // The lives-full notification follows the new gap once local notifications are on this branch.
  engine::Debug::Log("LifeController: the lives-full notification would be set to " +
                     std::to_string(CalculateTimestampToFullLife()) + " s");
}

void LifeController::InfiniteLifeWithFullLife(std::int32_t infiniteMinutes) {
  ChangeLife(MaxLife());
  ExtendInfiniteLife(infiniteMinutes);
}

void LifeController::InfiniteLifeWithoutFullLife(std::int32_t infiniteMinutes) { ExtendInfiniteLife(infiniteMinutes); }

void LifeController::ExtendInfiniteLife(std::int32_t infiniteMinutes) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  const std::int64_t seconds = static_cast<std::int64_t>(infiniteMinutes) * 60;
  if (seconds > kMaxSeconds) {
    engine::Debug::LogWarning("LifeController: " + std::to_string(infiniteMinutes) +
                              " minutes of infinite lives are more than a 32-bit second count; capped");
  }
  const std::int64_t start = std::max<std::int64_t>(Now(), user->GetInfiniteLifeTimestamp());
  const std::int64_t end = start + std::clamp(seconds, kMinSeconds, kMaxSeconds);
  if (end > kMaxSeconds) {
    engine::Debug::LogWarning("LifeController: the end of infinite lives is past the largest 32-bit time; capped");
  }
  user->SetInfiniteLifeTimestamp(ClampToInt32(end));
}

}  // namespace orvane
