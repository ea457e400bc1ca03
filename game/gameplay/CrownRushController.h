#pragma once

#include "engine/core/Component.h"

namespace orvane {

// UFO Rush: the tier a winning streak carries into the next level. A long-lived controller of the
// registry. Only the two tier operations the level course calls are here; until UFO Rush is built
// they log and leave the stored tier as it is.
class CrownRushController : public engine::Component {
 public:
  // At every level preparation: the stored tier drops to none while UFO Rush is on.
  void ResetLaserRushTier();
  // On a win: the stored tier becomes the level's tier plus one, at most the third.
  void RaiseCrownRushTierFromSessionData();
};

}  // namespace orvane
