#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/arcade/SideScrollerLevelController.h"
#include "testing/HeadlessWorld.h"

namespace testing_support {

// Plays the open side-scroller by taps alone: it taps when the nearest crate ahead comes within
// reach, and otherwise lets the run go on until it ends.
class SideScrollerPlayer {
 public:
  struct Result {
    bool finished = false;
    double seconds = 0.0;
  };

  SideScrollerPlayer(HeadlessWorld& world, orvane::SideScrollerLevelController& level);
  // Plays until the run ends (at most its 60 s and a little more).
  Result PlayRun();
  // "sidescroller run 1 died seconds=17.5"
  static std::string Line(int run, const Result& result);

 private:
  HeadlessWorld& world_;
  engine::Ref<orvane::SideScrollerLevelController> level_;
};

}  // namespace testing_support
