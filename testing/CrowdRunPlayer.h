#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

// Plays the open crowd run by touch alone: a press releases the crowd, then horizontal drags
// steer the leader towards the next vagabond ring, diamond or bonus ahead, and away from a lane
// on which a car is coming towards it, and through the hazard gate's opening.
class CrowdRunPlayer {
 public:
  struct Result {
    bool finished = false;
    int members = 0;
    int diamonds = 0;
    int bonuses = 0;
    int checkpoint = 0;
    double seconds = 0.0;
  };

  CrowdRunPlayer(HeadlessWorld& world, orvane::CrowdRunLevelController& level);
  // Plays the prepared course until the run ends (at most three minutes).
  Result PlayRun();
  // "crowd run 1 finished members=23 diamonds=9 bonuses=2 seconds=38.4" or
  // "crowd run 2 lost checkpoint=3 seconds=21.0"
  static std::string Line(int run, const Result& result);

 private:
  float TargetX(float leaderX, float leaderZ) const;
  HeadlessWorld& world_;
  engine::Ref<orvane::CrowdRunLevelController> level_;
};

}  // namespace testing_support
