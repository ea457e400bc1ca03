#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;
class ConfigController;

// The rules of the UFO Rush event, a long-lived controller of the registry. This build holds only
// the availability rule that the popups ask; the tiers are kept by the level course's work.
class CrownRushController : public engine::Component {
 public:
  void Start() override;

  // True when the configuration's UfoRushABStatus is exactly 1 and the player's level is at least
  // its UfoRushMinLevel.
  bool IsCrownRushAvailable() const;

 private:
  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
};

}  // namespace orvane
