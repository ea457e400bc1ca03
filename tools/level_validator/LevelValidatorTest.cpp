/*
 * Checks the validator at two levels: refusals read from a small level file built in memory, and
 * level 8 played through Validate by both players. The first test copies what RefusedLevels
 * returns into LevelReports by hand and matches the lines WriteReport prints for them. The second
 * compares a played report's item count with arithmetic on the sets lifted before the first tap.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/level_validator/LevelValidator.h"

using namespace orvane;

namespace {

// Only the id and the grid size vary, so a difference in how two records are received comes from
// one of these.
std::string Record(int id, int rows, int columns) {
  return R"({"levelId":)" + std::to_string(id) +
         R"(,"pairMatchCategoryPrimary":0,"pairMatchCategorySecondary":0,"rowCount":)" + std::to_string(rows) +
         R"(,"columnCount":)" + std::to_string(columns) +
         R"(,"pairCount":1,"levelTime":100,"itemScale":{"x":1.3,"y":1.3,"z":1.3},"isTutorialLevel":false,)"
         R"("tutorialItems":[],"tutorialSteps":[]})";
}

TEST(LevelValidatorTest, ALevelWithoutRoomForOneTripleIsReportedAsAnEmptyBoard) {
  // Level 1 has 3 x 4 = 12 cells; level 2 has 1 x 2 = 2, too few for a triple; level 3 is refused
  // for its 25 rows.
  const std::string file =
      R"({"version":1,"levels":[)" + Record(1, 3, 4) + "," + Record(2, 1, 2) + "," + Record(3, 25, 4) + "]}";
  const auto refused = LevelValidator::RefusedLevels(file);
  // Must stop the test on failure, since reports[0] and reports[1] are indexed below.
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused.count(1), 0u);

  std::vector<LevelValidator::LevelReport> reports;
  // The map iterates by ascending id, so reports[0] is level 2 and reports[1] is level 3.
  for (const auto& [id, why] : refused) {
    LevelValidator::LevelReport report;
    report.levelId = id;
    report.refused = why;
    reports.push_back(report);
  }
  EXPECT_TRUE(reports[0].EmptyBoard());
  EXPECT_FALSE(reports[1].EmptyBoard());
  std::ostringstream out;
  LevelValidator::WriteReport(reports, out);
  EXPECT_NE(out.str().find("    2 careful  empty board (rowCount 1 x columnCount 2 is an empty board"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("    3 careful  refused (row count out of range)"), std::string::npos) << out.str();
  // The shipped set has no such level.
  EXPECT_TRUE(LevelValidator::RefusedShippedLevels().empty());
}

// Level 8 played as the player arrives there: the winning streak since UFO Rush opened (level 5)
// has brought the third tier, whose UFO lifts 8 sets; the careful player's magnet takes 5 more.
// Both players still find sets to tap, and the casual one spends no power-up.
TEST(LevelValidatorTest, EachPlayerArrivesWithTheStreaksTierAndTapsBeforeTheLevelEnds) {
  const LevelValidator validator(1);
  struct Case {
    LevelValidator::Player player;
    int setsLifted;
  };
  for (const Case& c : {Case{LevelValidator::Player::Careful, 8 + 5}, Case{LevelValidator::Player::Casual, 8}}) {
    // The trace value, 13 or 8, tells which player a failure belongs to.
    SCOPED_TRACE(c.setsLifted);
    const LevelValidator::LevelReport report = validator.Validate(8, c.player);
    ASSERT_TRUE(report.prepared) << report.Failure();
    EXPECT_EQ(report.ufoTier, CrownRushTiers::Tier3);
    EXPECT_EQ(report.boosts, c.player == LevelValidator::Player::Careful);
    // A set is three items, so the careful player starts with 39 fewer than the level holds and
    // the casual one with 24 fewer.
    EXPECT_EQ(report.attempt.itemsAtStart, report.items - 3 * c.setsLifted);
    EXPECT_GT(report.attempt.taps, 0);
    EXPECT_FALSE(report.EndedBeforeFirstTap());
    if (c.player == LevelValidator::Player::Casual) {
      EXPECT_EQ(report.attempt.hintsUsed + report.attempt.shufflesUsed, 0);
    } else {
      EXPECT_TRUE(report.Cleared()) << report.Failure();
    }
  }
}

}  // namespace
