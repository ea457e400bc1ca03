#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/arcade/BrickBreakerLevelController.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

// Plays the open brick scene by touches alone: each turn it holds a finger on the lowest live
// brick (the aiming line follows), lifts it to launch, and waits until the balls are back.
class BrickBreakerPlayer {
 public:
  struct Result {
    bool won = false;
    int turns = 0;
    int balls = 0;
    double seconds = 0.0;
  };

  BrickBreakerPlayer(HeadlessWorld& world, orvane::BrickBreakerLevelController& level);

  // Plays the current level until it ends or `maxTurns` have passed (then it counts as lost).
  Result PlayLevel(int maxTurns = 80);
  // Plays one turn; false when the level is over or the turn did not end in time.
  bool PlayTurn();
  // "bricks level 1 won turns=9 balls=5 seconds=48.2"
  static std::string Line(int levelId, const Result& result);

 private:
  HeadlessWorld& world_;
  engine::Ref<orvane::BrickBreakerLevelController> level_;
};

}  // namespace testing_support
