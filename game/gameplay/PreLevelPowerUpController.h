#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace orvane {

// The boosts chosen before a level (magnet, extra time), used as the level starts. A component of
// the gameplay scene. Only the operations the level course calls are here; until the boosts are
// built none acts: StartUsePreLevelPowerUps calls its callback before it returns, so the level
// starts.
class PreLevelPowerUpController : public engine::Component {
 public:
  using Action = std::function<void()>;

  void PreparePreLevelPowerUps();
  void StartUsePreLevelPowerUps(Action onUsePreLevelPowerUps);
  void DestroyPreLevelPowerUps();
};

}  // namespace orvane
