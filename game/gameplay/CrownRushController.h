#pragma once

#include "engine/core/Component.h"

namespace orvane {

// UFO Rush: whether the event is available (which picks the pre-level popup with the event's
// panel) and the tier a winning streak carries into the next level. A long-lived controller of the
// registry. UFO Rush is not built yet: the availability test answers false with a log line, so the
// plain pre-level popup opens, and the two tier operations the level course calls log and leave
// the stored tier as it is.
class CrownRushController : public engine::Component {
 public:
  bool IsCrownRushAvailable() const;
  // At every level preparation: the stored tier drops to none while UFO Rush is on.
  void ResetLaserRushTier();
  // On a win: the stored tier becomes the level's tier plus one, at most the third.
  void RaiseCrownRushTierFromSessionData();
};

}  // namespace orvane
