#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "engine/core/Resources.h"
#include "game/gameplay/LevelData.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

std::string Level(int id, const std::string& extra = "") {
  return R"({"levelId":)" + std::to_string(id) +
         R"(,"rowCount":5,"columnCount":6,"pairCount":2,"levelTime":120,"itemScale":{"x":1,"y":1,"z":1})" + extra +
         "}";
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
    text += (i > 1 ? "," : "") + std::string(R"({"pairMatchItemId":)") + std::to_string(i) + R"(,"pairMatchItemType":3})";
  }
  return text + R"(],"tutorialSteps":[{"tutorialStepNumber":1,"pairMatchItemId":1,"showHand":true}]})";
}

TEST(LevelDataTest, BadRecordsAreLoggedAndLeftOut) {
  HeadlessWorld world;
  const std::string bad[] = {
      Level(0),                                        // id below 1
      Level(-5),                                       // id below 1, not the test level
      Level(3, R"(,"rowCount":0)"),                    // rows
      Level(4, R"(,"columnCount":500)"),               // columns
      Level(5, R"(,"pairCount":0)"),                   // pairs: would never fill the set list
      Level(6, R"(,"levelTime":0)"),                   // time
      Level(7, R"(,"levelTime":"soon")"),              // wrong type
      Level(8, R"(,"pairMatchCategoryPrimary":77)"),   // unknown category
      Level(9, R"(,"itemScale":{"x":0,"y":1,"z":1})"), // scale
      R"({"levelId":11,"isTutorialLevel":true,"tutorialItems":[{"pairMatchItemId":1,"pairMatchItemType":99999}]})",
      // Values that once converted to small valid ones, or were undefined to convert.
      Level(12, R"(,"rowCount":4294967301)"),          // beyond 32 bits: wrapped to 5
      Level(13, R"(,"levelTime":1e20)"),               // a float beyond int
      Level(14, R"(,"pairCount":2.7)"),                // a fraction
      Level(15, R"(,"isTutorialLevel":1)"),            // a number for a flag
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
  // Boards grow and time per item tightens along the set.
  auto cells = [](const LevelDTO& l) { return l.rowCount * l.columnCount; };
  EXPECT_LT(cells(sorted[3]), cells(sorted[150]));
  EXPECT_LE(cells(sorted[150]), cells(sorted[299]) + 10);
  auto perItem = [&](const LevelDTO& l) { return static_cast<double>(l.levelTime) / (cells(l) / 3 * 3); };
  EXPECT_GT(perItem(sorted[3]), perItem(sorted[250]));
}

}  // namespace
