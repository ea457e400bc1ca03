#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/CrownRushTiers.h"
#include "game/core/VexoLogController.h"

namespace orvane {

class ConfigController;
class SessionDataController;
class UserController;

// UFO Rush: the win-streak tier carried into the next level. A long-lived controller of the
// registry that holds the tier rules; the UFO itself flies in the gameplay scene
// (CrownRushUfoController).
//
// The stored tier (the profile's) is cleared when a level is prepared and written back only by a
// win, as the level's tier plus one, at most Tier3; so a loss, a replay or leaving the level ends
// the streak. The level's own tier lives in SessionDataController::CurrentCrownRushTier, which
// these rules never change. While UFO Rush is unavailable (its A/B switch off, or the player below
// its minimum level) neither reset nor raise touches the stored tier.
//
// Life cycle: takes its controllers from the registry when it starts; without the profile store
// every operation does nothing.
class CrownRushController : public engine::Component {
 public:
  void Start() override;

  // The A/B switch is exactly 1 and the player's level is at least the configured minimum.
  bool IsCrownRushAvailable() const;
  // At every level preparation: the stored tier drops to none.
  void ResetLaserRushTier();
  // On a win: the stored tier becomes the session tier plus one, at most Tier3.
  void RaiseCrownRushTierFromSessionData();
  // The same raise, counted from the stored tier.
  void RaiseCrownRushTier();

  // The number of triples the UFO lifts at a tier: 8, 4, or 2 for every other tier above none
  // (0 for none).
  static int TripleCountOfTier(CrownRushTiers crownRushTier);

 private:
  void TakeCollaborators();
  void RaiseFrom(CrownRushTiers crownRushTier);

  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<SessionDataController> _sessionDataController;
  VexoLogController _logController{VexoLogLevels::Log, "CrownRushController"};
};

}  // namespace orvane
