#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/profile/CrownRushTiers.h"

namespace orvane {

// The UFO that lifts whole triples off the pile at the start of a level on a UFO Rush streak. A
// component of the gameplay scene. Only the operations the level course calls are here; until the
// UFO is built it lifts nothing: the flight ends at once and its callback is called before
// StartUseCrownRushUfo returns, so the level starts.
class CrownRushUfoController : public engine::Component {
 public:
  using Action = std::function<void()>;

  void PrepareCrownRushUfo();
  void StartUseCrownRushUfo(CrownRushTiers crownRushTier, Action onUseCrownRushUfo);
  // Ends a flight without calling its callback.
  void DestroyCrownRushUfo();
};

}  // namespace orvane
