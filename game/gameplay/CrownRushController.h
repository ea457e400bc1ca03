#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;
class ConfigController;

// UFO Rush: the tier a winning streak carries into the next level. A long-lived controller of the
// registry. Only the availability rule the popups ask and the two tier operations the level course
// calls are here; until UFO Rush is built the tier operations log and leave the stored tier as it is.
class CrownRushController : public engine::Component {
 public:
  void Start() override;

  // True when the configuration's UfoRushABStatus is exactly 1 and the player's level is at least
  // its UfoRushMinLevel.
  bool IsCrownRushAvailable() const;
  // At every level preparation: the stored tier drops to none while UFO Rush is on.
  void ResetLaserRushTier();
  // On a win: the stored tier becomes the level's tier plus one, at most the third.
  void RaiseCrownRushTierFromSessionData();

 private:
  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
};

}  // namespace orvane
