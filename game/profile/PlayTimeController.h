#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;
class TimeController;

// Adds the time the application spends in the foreground to the player's total play time: each
// foreground stretch reaches the profile when focus is lost. A component of the persistent
// registry.
class PlayTimeController : public engine::Component {
 public:
  // Seconds of the current foreground stretch; 0 while the application is in the background.
  int GetCurrentSessionPlayTime() const;
  // The stored total plus the current stretch.
  int GetCurrentTotalPlayTime() const;

  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  int UtcNow() const;

  std::int32_t _sessionStartTimestamp = 0;
  engine::Ref<UserController> _userController;
  engine::Ref<TimeController> _timeController;
  // False between a focus loss and the next focus gain: the stretch has been counted already.
  bool _isInForeground = true;
};

}  // namespace orvane
