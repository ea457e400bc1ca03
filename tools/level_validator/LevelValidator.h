#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/ScriptedPlayer.h"

namespace orvane {

// The content check of the shipped level set: every level is played on the shipped board by the
// scripted player (testing_support::ScriptedPlayer), with a fixed seed, the power-up stock of a
// new profile and the level's own countdown on the simulated clock. A level it cannot clear in
// time is a fault of the content.
//
// Each level runs in a game of its own, started for real, with the profile of a player who reached
// it and the engine's generator seeded from the seed and the level, so one level plays the same
// alone and inside the whole set. The level course prepares and runs it as for a player: its
// countdown ends the level when time is over. The player taps at a person's pace (kSecondsPerTap).
class LevelValidator {
 public:
  // What one level is and how its play went.
  struct LevelReport {
    int levelId = 0;
    bool prepared = false;
    bool tutorial = false;
    int rows = 0;
    int columns = 0;
    int pairCount = 0;
    int categoryPrimary = 0;
    int categorySecondary = 0;
    int items = 0;
    int kinds = 0;
    // Of those, the kinds of the level's named categories.
    int categoryKinds = 0;
    int levelTime = 0;
    testing_support::ScriptedPlayer::Result play;
    bool Cleared() const { return prepared && play.outcome == testing_support::ScriptedPlayer::Outcome::Cleared; }
  };

  // The scripted player's pace: a tap a second.
  static constexpr double kSecondsPerTap = 1.0;

  explicit LevelValidator(int seed) : _seed(seed) {}

  // Plays one level; a level without a record is reported as not prepared.
  LevelReport Validate(int levelId) const;
  // The level numbers of the shipped set, ascending (the testers' negative level left out).
  static std::vector<int> ShippedLevelIds();

  // One line per level, then the curve: per band of levels, the mean kinds, the mean and highest
  // fill of the row, the mean share of the countdown used and the power-ups spent.
  static void WriteReport(const std::vector<LevelReport>& reports, std::ostream& out);

 private:
  int _seed;
};

// The command line of orvane-level-validator: [--levels LIST] [--seed N] [--report FILE], where
// LIST is comma-separated numbers and ranges ("1-20,50,100-102"); all shipped levels by default.
// Prints the report and exits 0 when every level was cleared, 1 when one was not, 2 for a bad
// command line.
int RunLevelValidator(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// The level numbers of a LIST, in its order; empty when it is not one.
std::optional<std::vector<int>> ParseLevelList(const std::string& list);

}  // namespace orvane
