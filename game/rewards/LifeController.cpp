/*
 * Works out lives from the profile's time of full lives instead of storing a count: a missing life
 * pushes that time one refill unit into the future, so lives return as the clock advances.
 * Spending and earning both go through ChangeLife, which bounds the change, moves the time and
 * updates the lives-full notice. Infinite lives are a second end time in the profile; while it
 * lasts, the count reads as full and changes are ignored. Start must run first to fetch the
 * profile, clock and notification controllers; without a profile, changes and grants are logged
 * and dropped.
 */
#include "game/rewards/LifeController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/ControllerManager.h"
#include "game/core/NotificationController.h"
#include "game/core/TimeController.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {
constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinSeconds = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kUnitFillMinutes = 30;

// Times are computed in 64 bits and saturated here, so an overflow stops at the limit instead of
// wrapping.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp(value, kMinSeconds, kMaxSeconds));
}
}  // namespace

void LifeController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
    _notificationController = registry->NotificationController;
  }
  InitializeVariables();
}

std::int32_t LifeController::CalculateUnitFillTimestamp() { return kUnitFillMinutes * 60; }

void LifeController::InitializeVariables() { SetTimestampUnitFill(CalculateUnitFillTimestamp()); }

// The unit is a divisor and a modulus below, so zero must not be stored; a refused value leaves
// the previous one in force.
void LifeController::SetTimestampUnitFill(std::int32_t seconds) {
  if (seconds < 1) {
    engine::Debug::LogWarning("LifeController: a refill unit of " + std::to_string(seconds) +
                              " s is refused; it stays " + std::to_string(_timestampUnitFill) + " s");
    return;
  }
  _timestampUnitFill = seconds;
}

std::int32_t LifeController::Now() const {
  if (const TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return ClampToInt32(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

std::int32_t LifeController::MaxLife() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetEnergyABStatus() == 1 ? kEnergyMaxLife : kMaxLife;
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

// The remainder drops whole units: with 4000 seconds to full and a 1800-second unit, the next life
// is 400 seconds away.
std::int32_t LifeController::CalculateTimestampToNextLife() const {
  return CalculateTimestampToFullLife() % _timestampUnitFill;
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
  if (static_cast<std::int64_t>(gap) >= static_cast<std::int64_t>(_timestampUnitFill) * maxLife) return 0;
  // A partly refilled life still counts as missing, hence the rounding up: 4000 seconds at 1800
  // per life gives 2.2, so 3 are missing.
  const auto missing =
      static_cast<std::int32_t>(std::ceil(static_cast<float>(gap) / static_cast<float>(_timestampUnitFill)));
  return maxLife - missing;
}

// Trims the change so the result stays between 0 and the maximum: with 3 of 5 lives, +4 becomes 2
// and -4 becomes -3.
std::int32_t LifeController::CalculateAppropriateLifeChangeAmount(std::int32_t changeAmount) const {
  const std::int32_t current = GetCurrentLife();
  const std::int32_t maxLife = MaxLife();
  const std::int64_t target = static_cast<std::int64_t>(current) + changeAmount;
  if (target > maxLife) return maxLife - current;
  if (target < 0) return -current;
  return changeAmount;
}

void LifeController::ChangeLife(std::int32_t changeAmount) {
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogWarning("LifeController: no profile store; a change of " + std::to_string(changeAmount) +
                              " lives is not applied");
    return;
  }
  if (IsLifeInfinite()) return;
  const std::int64_t change = CalculateAppropriateLifeChangeAmount(changeAmount);
  const std::int64_t now = Now();
  // Starting from the pending full time keeps progress already made: with 1200 seconds left and a
  // 1800-second unit, losing a life gives 3000, not 3600. A past full time is replaced by now, so
  // time spent at full lives earns no credit.
  const std::int64_t base = std::max<std::int64_t>(now, user->GetFullLifeTimestamp());
  user->SetFullLifeTimestamp(ClampToInt32(std::max(now, base - change * _timestampUnitFill)));
  if (NotificationController* notifications = _notificationController.Get()) {
    notifications->SetLifeFullNotification(CalculateTimestampToFullLife());
  } else {
    engine::Debug::LogWarning("LifeController: no notification controller; the lives-full notice is not updated");
  }
}

void LifeController::EarnLife(std::int32_t earnAmount) { ChangeLife(earnAmount); }

void LifeController::LooseLife(std::int32_t looseAmount) {
  // Widened before negating because the smallest 32-bit value has no positive counterpart in 32
  // bits.
  ChangeLife(ClampToInt32(-static_cast<std::int64_t>(looseAmount)));
}

void LifeController::FullLife() { ChangeLife(MaxLife()); }

void LifeController::InfiniteLifeWithFullLife(std::int32_t infiniteMinutes) {
  // The refill must come before the extension, since ChangeLife does nothing once lives are
  // infinite.
  ChangeLife(MaxLife());
  ExtendInfiniteLife(infiniteMinutes);
}

void LifeController::InfiniteLifeWithoutFullLife(std::int32_t infiniteMinutes) { ExtendInfiniteLife(infiniteMinutes); }

void LifeController::ExtendInfiniteLife(std::int32_t infiniteMinutes) {
  UserController* user = _userController.Get();
  if (user == nullptr) {
    engine::Debug::LogWarning("LifeController: no profile store; " + std::to_string(infiniteMinutes) +
                              " minutes of infinite lives are not granted");
    return;
  }
  const std::int64_t seconds = static_cast<std::int64_t>(infiniteMinutes) * 60;
  if (seconds > kMaxSeconds || seconds < kMinSeconds) {
    engine::Debug::LogWarning("LifeController: " + std::to_string(infiniteMinutes) +
                              " minutes of infinite lives are more than a 32-bit second count; capped");
  }
  // Grants stack on time still running: 30 minutes added with 600 seconds left end 2400 seconds
  // from now.
  const std::int64_t start = std::max<std::int64_t>(Now(), user->GetInfiniteLifeTimestamp());
  const std::int64_t end = start + std::clamp(seconds, kMinSeconds, kMaxSeconds);
  if (end > kMaxSeconds) {
    engine::Debug::LogWarning("LifeController: the end of infinite lives is past the largest 32-bit time; capped");
  }
  user->SetInfiniteLifeTimestamp(ClampToInt32(end));
}

}  // namespace orvane
