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
    bool running = false;  // the run still went on when the player stopped
    int members = 0;
    int diamonds = 0;
    int bonuses = 0;
    int checkpoint = 0;
    double seconds = 0.0;
    // The bonus room after a finished run: the gold it paid and the skin it gave (None if none).
    bool room = false;
    int bonusGold = 0;
    orvane::SkinTypes bonusSkin = orvane::SkinTypes::None;
  };

  CrowdRunPlayer(HeadlessWorld& world, orvane::CrowdRunLevelController& level);
  // Plays the prepared course until the run ends (at most three minutes); after a finished run it
  // plays the bonus room too.
  Result PlayRun();
  // Plays the endless course as PlayRun does, for at most ten minutes (the run may go on).
  Result PlayEndlessRun();
  // In the open bonus room: taps three closed chests, then "NO THANKS" or "NEXT" once it shows.
  // False when the room is not open or its buttons never come.
  bool PlayBonusRoom(Result& result);
  // Hooks for a run that must go on, called every frame: the cars and the hazards move to a layer
  // the members never meet (kHarmlessLayer), and while the crowd has more than `most` members the
  // followers farthest from the leader die. ThinCrowd returns how many died.
  static constexpr int kHarmlessLayer = 30;
  static void DisarmCourse(orvane::CrowdRunLevelController& level);
  static int ThinCrowd(orvane::CrowdRunLevelController& level, int most);
  // "crowd run 1 finished members=23 diamonds=9 bonuses=2 seconds=38.4 bonus gold=1000 skin=None"
  // or "crowd run 2 lost checkpoint=3 seconds=21.0"
  static std::string Line(int run, const Result& result);
  // "crowd endless run ended diamonds=12 seconds=40.2 popup score=12" (score=none without the popup),
  // or "crowd endless run goes on diamonds=65 seconds=600.0 checkpoint=40" when it still went on
  static std::string EndlessLine(const Result& result, int popupScore);

 private:
  float TargetX(float leaderX, float leaderZ) const;
  // Steers while the run goes on, for at most `frames` frames, and lifts the finger.
  void SteerRun(int frames);
  Result Collect() const;
  bool Tap(engine::RectTransform* rect);
  HeadlessWorld& world_;
  bool intoTraffic_ = false;
  engine::Ref<orvane::CrowdRunLevelController> level_;
};

}  // namespace testing_support
