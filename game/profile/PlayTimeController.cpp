#include "game/profile/PlayTimeController.h"

#include "engine/core/Engine.h"
#include "game/core/ControllerManager.h"
#include "game/core/TimeController.h"
#include "game/profile/UserController.h"

namespace orvane {

void PlayTimeController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _timeController = registry->TimeController;
  }
  _sessionStartTimestamp = UtcNow();
  _isInForeground = true;
}

int PlayTimeController::UtcNow() const {
  if (TimeController* time = _timeController.Get()) return time->GetClientUTCTimestamp();
  return static_cast<int>(engine::Engine::Instance().GetClock().UtcNowSeconds());
}

int PlayTimeController::GetCurrentSessionPlayTime() const {
  if (!_isInForeground) return 0;
  // A clock set back must not take time off the player's total.
  const std::int64_t stretch = static_cast<std::int64_t>(UtcNow()) - _sessionStartTimestamp;
  return stretch > 0 ? static_cast<int>(stretch) : 0;
}

int PlayTimeController::GetCurrentTotalPlayTime() const {
  const UserController* user = _userController.Get();
  const std::int64_t total =
      static_cast<std::int64_t>(user != nullptr ? user->GetTotalPlayTime() : 0) + GetCurrentSessionPlayTime();
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

void PlayTimeController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    if (_isInForeground) return;  // a second gain in a row keeps the stretch that runs
    _sessionStartTimestamp = UtcNow();
    _isInForeground = true;
    return;
  }
  if (!_isInForeground) return;  // a second loss in a row: this stretch is already counted
  if (UserController* user = _userController.Get()) user->SetTotalPlayTime(GetCurrentTotalPlayTime());
  _isInForeground = false;
}

}  // namespace orvane
