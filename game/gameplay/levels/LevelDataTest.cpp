#include <gtest/gtest.h>

#include <cfenv>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/ConfigController.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/powerups/PreLevelPowerUpController.h"
#include "game/gameplay/rush/CrownRushController.h"
#include "game/profile/PairMatchCategories.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

std::string Level(int id, const std::string& extra = "") {
  return R"({"levelId":)" + std::to_string(id) +
         R"(,"rowCount":5,"columnCount":6,"pairCount":2,"levelTime":120,"itemScale":{"x":1,"y":1,"z":1})" + extra + "}";
}

TEST(LevelDataTest, CycleThroughTheLastTwentyLevels) {
  struct Case {
    int requested, expected;
  };
  for (Case c : {Case{1, 1}, Case{1000, 1000}, Case{1001, 981}, Case{1020, 1000}, Case{1021, 981}, Case{2000, 1000}}) {
    EXPECT_EQ(LevelData::CycleLevelId(c.requested, 1000), c.expected) << c.requested;
  }
  EXPECT_EQ(LevelData::CycleLevelId(301, 300), 281);
}

TEST(LevelDataTest, SizeTierShapes) {
  struct Case {
    int rows, cols, tier;
    int outRows, outCols;
  };
  for (Case c : {Case{5, 6, 0, 5, 6}, Case{5, 6, 3, 6, 7}, Case{6, 6, 10, 9, 10}, Case{8, 5, 0, 6, 7}}) {
    auto shape = LevelData::LevelSizeTierShape(c.rows, c.cols, c.tier, 1.1f);
    EXPECT_EQ(shape.first, c.outRows) << c.rows << "x" << c.cols << " tier " << c.tier;
    EXPECT_EQ(shape.second, c.outCols) << c.rows << "x" << c.cols << " tier " << c.tier;
  }
  EXPECT_EQ(LevelData::RoundHalfToEven(2.5), 2.0);
  EXPECT_EQ(LevelData::RoundHalfToEven(3.5), 4.0);
}

TEST(LevelDataTest, SortKeepsTheFileOrderOfEqualIds) {
  auto parsed = LevelData::Parse(R"({"version":3,"levels":[)" + Level(2) + "," + Level(1, R"(,"pairCount":3)") + "," +
                                 Level(1, R"(,"pairCount":4)") + "]}");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->version, 3);
  auto sorted = LevelData::SortLevelDataByLevelId(parsed->levels);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].pairCount, 3);
  EXPECT_EQ(sorted[1].pairCount, 4);
  EXPECT_EQ(sorted[2].levelId, 2);
}

// A tutorial level with `items` fixed items of one kind and one step.
std::string TutorialLevel(int id, int items) {
  std::string text = R"({"levelId":)" + std::to_string(id) +
                     R"(,"itemScale":{"x":1,"y":1,"z":1},"isTutorialLevel":true,"tutorialItems":[)";
  for (int i = 1; i <= items; ++i) {
    text +=
        (i > 1 ? "," : "") + std::string(R"({"pairMatchItemId":)") + std::to_string(i) + R"(,"pairMatchItemType":3})";
  }
  return text + R"(],"tutorialSteps":[{"tutorialStepNumber":1,"pairMatchItemId":1,"showHand":true}]})";
}

// A level the game would play badly is refused with the field and its value: a board without
// room for one triple, and items too large for the board or too small to see.
TEST(LevelDataTest, EmptyBoardsAndItemScalesOutsideTheBoardsRangeAreRefused) {
  struct Case {
    const char* extra;
    const char* why;  // empty: the level is played
  };
  const Case cases[] = {
      {R"(,"rowCount":1,"columnCount":2)", "rowCount 1 x columnCount 2 is an empty board: no room for one triple"},
      {R"(,"rowCount":1,"columnCount":3)", ""},
      {R"(,"itemScale":{"x":9.9,"y":9.9,"z":9.9})", "itemScale (9.9, 9.9, 9.9) is outside 0.5 to 3"},
      {R"(,"itemScale":{"x":0.01,"y":0.01,"z":0.01})", "itemScale (0.01, 0.01, 0.01) is outside 0.5 to 3"},
      {R"(,"itemScale":{"x":1.3,"y":3.5,"z":1.3})", "itemScale (1.3, 3.5, 1.3) is outside 0.5 to 3"},
      {R"(,"itemScale":{"x":0.5,"y":3,"z":1.25})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    auto parsed = LevelData::Parse(R"({"levels":[)" + Level(1, c.extra) + "]}");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->levels.size(), std::string(c.why).empty() ? 1u : 0u);
    if (!parsed->levels.empty()) {
      EXPECT_EQ(LevelData::Validate(parsed->levels[0]), "");
    }
  }
  for (const Case& c : cases) {
    if (std::string(c.why).empty()) continue;
    HeadlessWorld world;
    LevelData::Parse(R"({"levels":[)" + Level(1, c.extra) + "]}");
    EXPECT_TRUE(world.HasLog(std::string("Level file: level 1 left out: ") + c.why)) << c.extra;
  }
}

TEST(LevelDataTest, BadRecordsAreLoggedAndLeftOut) {
  HeadlessWorld world;
  const std::string bad[] = {
      Level(0),                                         // id below 1
      Level(-5),                                        // id below 1, not the test level
      Level(3, R"(,"rowCount":0)"),                     // rows
      Level(4, R"(,"columnCount":500)"),                // columns
      Level(5, R"(,"pairCount":0)"),                    // pairs: would never fill the set list
      Level(6, R"(,"levelTime":0)"),                    // time
      Level(7, R"(,"levelTime":"soon")"),               // wrong type
      Level(8, R"(,"pairMatchCategoryPrimary":77)"),    // unknown category
      Level(9, R"(,"itemScale":{"x":0,"y":1,"z":1})"),  // scale
      R"({"levelId":11,"isTutorialLevel":true,"tutorialItems":[{"pairMatchItemId":1,"pairMatchItemType":99999}]})",
      // Values that once converted to small valid ones, or were undefined to convert.
      Level(12, R"(,"rowCount":4294967301)"),               // beyond 32 bits: wrapped to 5
      Level(13, R"(,"levelTime":1e20)"),                    // a float beyond int
      Level(14, R"(,"pairCount":2.7)"),                     // a fraction
      Level(15, R"(,"isTutorialLevel":1)"),                 // a number for a flag
      Level(16, R"(,"itemScale":{"x":1e39,"y":1,"z":1})"),  // beyond float
      TutorialLevel(17, LevelData::kMaxBoardItems + 1),     // more items than a board holds
  };
  std::string text = R"({"levels":[)" + Level(1) + "," + Level(LevelData::kTestLevelId) + "," +
                     TutorialLevel(2, LevelData::kMaxBoardItems);
  for (const auto& b : bad) text += "," + b;
  text += "]}";
  auto parsed = LevelData::Parse(text);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->levels.size(), 3u);
  EXPECT_EQ(parsed->levels[1].levelId, LevelData::kTestLevelId);
  EXPECT_EQ(parsed->levels[2].tutorialItems.size(), static_cast<std::size_t>(LevelData::kMaxBoardItems));
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "Level file:"), static_cast<int>(std::size(bad)));

  std::string why;
  EXPECT_FALSE(LevelData::Parse("", &why));
  EXPECT_FALSE(LevelData::Parse("{broken", &why));
  EXPECT_FALSE(LevelData::Parse(R"({"levels":5})", &why));
  // A number too large for a double is no JSON number at all: the file is refused whole.
  EXPECT_FALSE(LevelData::Parse(R"({"levels":[)" + Level(10, R"(,"itemScale":{"x":1e999,"y":1,"z":1})") + "]}"));
  EXPECT_FALSE(why.empty());
  // Valid JSON beyond the limits is refused whole, with the reason.
  EXPECT_FALSE(LevelData::Parse(R"({"levels":[)" + std::string(70, '[') + std::string(70, ']') + "]}", &why));
  EXPECT_NE(why.find("nested deeper than 64 levels"), std::string::npos) << why;
}

TEST(LevelDataTest, EveryShippedLevelIsValidAndNumberedWithoutGaps) {
  HeadlessWorld world;
  auto text = engine::Resources::LoadText("Levels/Levels");
  ASSERT_TRUE(text);
  auto parsed = LevelData::Parse(*text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
  auto sorted = LevelData::SortLevelDataByLevelId(parsed->levels);
  ASSERT_GE(sorted.size(), 201u);
  EXPECT_EQ(sorted.front().levelId, LevelData::kTestLevelId);
  for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_EQ(sorted[i].levelId, static_cast<int>(i));
  EXPECT_TRUE(sorted[1].isTutorialLevel);
  EXPECT_TRUE(sorted[2].isTutorialLevel);
  for (std::size_t i = 3; i < sorted.size(); ++i) EXPECT_FALSE(sorted[i].isTutorialLevel) << i;
}

// No shipped level is won before the first tap: the magnet lifts its sets before play on any level
// it may be chosen for, and from the level UFO Rush opens at, a winning streak's third tier lifts
// more; every board holds more sets than those lifts take together.
TEST(LevelDataTest, EveryShippedBoardOutlastsTheLiftsBeforeTheFirstTap) {
  HeadlessWorld world;
  auto parsed = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  ASSERT_TRUE(parsed);
  const int ufoRushMinLevel = engine::GameObject::Create("Registry")->AddComponent<ConfigController>()->UfoRushMinLevel;
  const int magnet = PreLevelPowerUpController::kMagnetPairCount;
  const int ufo = CrownRushController::TripleCountOfTier(CrownRushTiers::Tier3);
  for (const LevelDTO& level : parsed->levels) {
    if (level.isTutorialLevel || level.levelId < 1) continue;
    SCOPED_TRACE("level " + std::to_string(level.levelId));
    const int lifted = magnet + (level.levelId >= ufoRushMinLevel ? ufo : 0);
    EXPECT_GT(level.rowCount * level.columnCount / 3, lifted);
  }
}

// The curve of the shipped set, band by band of 25 levels (from level 3): boards grow, the kinds
// grow far past what the row holds, the time per item tightens; every tenth level is harder than
// the levels around it and the one after it is a breather; the categories are named only where
// the board has sets left for them after the newest pack, and every category comes round.
TEST(LevelDataTest, TheShippedCurveGrowsInBoardsAndKindsAndTightensInTime) {
  HeadlessWorld world;
  auto parsed = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  ASSERT_TRUE(parsed);
  const auto sorted = LevelData::SortLevelDataByLevelId(parsed->levels);
  ASSERT_GE(sorted.size(), 301u);
  auto sets = [](const LevelDTO& l) { return l.rowCount * l.columnCount / 3; };
  auto kinds = [&](const LevelDTO& l) { return static_cast<double>(sets(l)) / l.pairCount; };
  auto perItem = [&](const LevelDTO& l) { return static_cast<double>(l.levelTime) / (sets(l) * 3); };
  constexpr int kRowTiles = 7;
  constexpr int kPackKinds = 8;

  struct Band {
    double sets = 0, kinds = 0, perItem = 0;
  };
  std::vector<Band> bands;
  for (int first = 3; first + 24 <= 300; first += 25) {
    Band band;
    for (int id = first; id < first + 25; ++id) {
      const LevelDTO& l = sorted[static_cast<std::size_t>(id)];
      band.sets += sets(l) / 25.0;
      band.kinds += kinds(l) / 25.0;
      band.perItem += perItem(l) / 25.0;
    }
    bands.push_back(band);
  }
  for (std::size_t b = 1; b < bands.size(); ++b) {
    SCOPED_TRACE("band from level " + std::to_string(3 + 25 * b));
    EXPECT_GE(bands[b].sets, bands[b - 1].sets - 0.5);
    EXPECT_GE(bands[b].kinds, bands[b - 1].kinds - 0.5);
    EXPECT_LE(bands[b].perItem, bands[b - 1].perItem + 0.05);
  }
  EXPECT_GE(bands.back().kinds, 2.5 * bands.front().kinds);
  EXPECT_GE(bands.back().kinds, 2.0 * kRowTiles) << "late levels hold many more kinds than the row";
  EXPECT_GE(bands.front().perItem, 1.8 * bands.back().perItem);

  std::set<int> named;
  for (int id = 3; id <= 300; ++id) {
    SCOPED_TRACE("level " + std::to_string(id));
    const LevelDTO& l = sorted[static_cast<std::size_t>(id)];
    if (id % 10 == 0 && id < 300) {
      const LevelDTO& before = sorted[static_cast<std::size_t>(id - 1)];
      EXPECT_LT(perItem(l), perItem(before)) << "a hard level gives less time per item";
      EXPECT_GE(kinds(l), kinds(before)) << "and at least as many kinds";
      const LevelDTO& breather = sorted[static_cast<std::size_t>(id + 1)];
      if (id > 10) {
        EXPECT_TRUE(sets(breather) < sets(l) || kinds(breather) < kinds(l)) << "the level after it is a breather";
      }
    }
    for (const int category : {l.pairMatchCategoryPrimary, l.pairMatchCategorySecondary}) {
      if (category == 0) continue;
      named.insert(category);
      EXPECT_GE(sets(l) - kPackKinds * l.pairCount, 3) << "a named category is never drawn";
    }
  }
  for (int category = static_cast<int>(PairMatchCategories::Animals);
       category <= static_cast<int>(PairMatchCategories::Car); ++category) {
    EXPECT_TRUE(named.count(category)) << "category " << category << " is never named";
  }
}

}  // namespace
