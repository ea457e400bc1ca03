#pragma once
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CrownRushTiers.h"
#include "testing/LevelCoursePlayer.h"

namespace orvane {

// The content check of the shipped level set: every level is played on the shipped board through
// the level course (testing_support::LevelCoursePlayer: the menu's play button, the pre-level
// popup, the UFO and the boosts, the countdown, the popups of the level's end), as the player
// arrives there, by two players:
//   * the careful player (ScriptedPlayer's careful style), a tap a second, with the UFO tier that
//     an unbroken winning streak brings to the level and both boosts (magnet, extra time) chosen,
//     and the power-up stock of a new profile. It must clear every level, and no level may end
//     before its first tap (a board the UFO and the magnet lift whole is no puzzle).
//   * the casual player (ScriptedPlayer's casual style), a tap every 1.2 s, at the same UFO tier,
//     with no boost and no power-up: it taps what it sees from the camera. Its pass rate per band
//     of levels is the curve the level set is tuned to; it may lose, but it too must tap before a
//     level ends.
// A level whose record the level loader refuses is reported with the loader's reason ("empty
// board" for a grid without room for one triple) and fails the check.
//
// Each level runs in a game of its own, started for real, with the profile of a player who won
// every level before it and the engine's generator seeded from the seed and the level, so one
// level plays the same alone and inside the whole set.
class LevelValidator {
 public:
  enum class Player { Careful, Casual };

  // What one level is and how one player's attempt at it went.
  struct LevelReport {
    int levelId = 0;
    Player player = Player::Careful;
    // Why the level file's record of this level cannot be played; empty when it can.
    std::string refused;
    // The level was entered and its attempt ran to a result.
    bool prepared = false;
    bool tutorial = false;
    int rows = 0;
    int columns = 0;
    int pairCount = 0;
    int categoryPrimary = 0;
    int categorySecondary = 0;
    int items = 0;
    int levelTime = 0;
    CrownRushTiers ufoTier = CrownRushTiers::None;
    bool boosts = false;
    testing_support::LevelCoursePlayer::Attempt attempt;

    bool EmptyBoard() const { return refused.find("empty board") != std::string::npos; }
    // Over before the player's first tap: won by the lifts alone, or never playable.
    bool EndedBeforeFirstTap() const { return prepared && attempt.finished && attempt.taps == 0; }
    bool Cleared() const { return prepared && attempt.finished && attempt.won && !EndedBeforeFirstTap(); }
    // What went wrong, for the failure lines and the report; empty when cleared.
    std::string Failure() const;
  };

  static constexpr double kCarefulSecondsPerTap = 1.0;
  static constexpr double kCasualSecondsPerTap = 1.2;
  // The casual player's pass rate is summed up in bands of this many levels.
  static constexpr int kCasualBandLevels = 25;

  explicit LevelValidator(int seed);

  // Plays one level; a level without a playable record is reported as not prepared.
  LevelReport Validate(int levelId, Player player) const;
  // The level numbers of the shipped set, ascending (the testers' negative level left out),
  // the records the level loader refuses included.
  static std::vector<int> ShippedLevelIds();
  // The records of the shipped level file the level loader refuses, by level number, with why.
  static std::map<int, std::string> RefusedShippedLevels();
  // The same for the level file `text`.
  static std::map<int, std::string> RefusedLevels(std::string_view text);
  // The UFO tier a player brings to `levelId` after winning every level since UFO Rush opened.
  static CrownRushTiers StreakTier(int levelId, int ufoRushMinLevel);

  // One line per level and player, then the careful player's curve per band of levels (kinds,
  // the row's fill, the countdown used, power-ups spent) and the casual player's pass rate per
  // band of kCasualBandLevels.
  static void WriteReport(const std::vector<LevelReport>& reports, std::ostream& out);

 private:
  int _seed;
  std::map<int, std::string> _refused;
};

// The command line of orvane-level-validator: [--levels LIST] [--seed N] [--player careful|casual|both]
// [--report FILE], where LIST is comma-separated numbers and ranges ("1-20,50,100-102"); all shipped
// levels and both players by default. Prints the report and exits 0 when the careful player cleared
// every level and no level ended before a first tap, 1 otherwise, 2 for a bad command line.
int RunLevelValidator(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// The level numbers of a LIST, in its order; empty when it is not one.
std::optional<std::vector<int>> ParseLevelList(const std::string& list);

}  // namespace orvane
