#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/gameplay/course/LevelTestSupport.h"
#include "game/gameplay/levels/LevelData.h"

namespace orvane {
namespace {

using engine::LogType;
using testing_support::CountByType;
using testing_support::LevelJson;
using testing_support::LevelsJson;

class LevelControllerTest : public ::testing::Test {
 protected:
  static void StoreLevels(const std::vector<std::string>& levels) {
    engine::Preferences::SetString("Levels", LevelsJson(levels));
  }
  std::size_t ItemCount() const { return w.generator->GetInstantiatedPairMatchItemList().size(); }

  testing_support::LevelWorld w;
};

TEST_F(LevelControllerTest, TheShippedLevelsAreReadWhenNoPreferenceIsSet) {
  ASSERT_FALSE(engine::Preferences::HasKey("Levels"));
  EXPECT_EQ(w.levels->GetLevelsJSON(), engine::Resources::LoadText("Levels/Levels").value_or(""));
  // 300 levels and the testers' level: past 300 the last twenty cycle.
  EXPECT_EQ(w.levels->LoadLevelData(300)->levelId, 300);
  EXPECT_EQ(w.levels->LoadLevelData(301)->levelId, 281);
  EXPECT_EQ(w.levels->LoadLevelData(320)->levelId, 300);
  EXPECT_EQ(w.levels->LoadLevelData(LevelData::kTestLevelId)->levelId, LevelData::kTestLevelId);
  EXPECT_EQ(w.world().CountLog(LogType::Warning), 0);
}

TEST_F(LevelControllerTest, ThePreferenceWinsOverTheShippedLevelsEvenWithFewerLevels) {
  StoreLevels({LevelJson(1, 3, 4, 1, R"(,"levelTime":77)"), LevelJson(2, 3, 4, 1, R"(,"levelTime":88)")});
  EXPECT_EQ(w.levels->LoadLevelData(1)->levelTime, 77);
  EXPECT_EQ(w.levels->LoadLevelData(2)->levelTime, 88);
  // Level 40 of two: never the shipped level 40; the cycle through the last twenty reaches no
  // record of the two, and the nearest of the preference's is the course's fallback.
  EXPECT_FALSE(w.levels->LoadLevelData(40));
  EXPECT_EQ(w.levels->FindNearestLevelId(40), 1);
}

TEST_F(LevelControllerTest, LevelsPastTheLastCycleThroughTheLastTwenty) {
  std::vector<std::string> levels;
  for (int id = 1000; id >= 1; --id) levels.push_back(LevelJson(id, 3, 4, 1));  // any order in the file
  StoreLevels(levels);
  const std::pair<int, int> cases[] = {{1, 1}, {1000, 1000}, {1001, 981}, {1020, 1000}, {1021, 981}, {5000, 1000}};
  for (const auto& [requested, loaded] : cases) {
    const auto level = w.levels->LoadLevelData(requested);
    ASSERT_TRUE(level) << requested;
    EXPECT_EQ(level->levelId, loaded) << requested;
  }
}

TEST_F(LevelControllerTest, AChangedPreferenceIsReadAtTheNextLookupAndAnUnchangedOneIsNotParsedAgain) {
  StoreLevels({LevelJson(1, 3, 4, 1, R"(,"levelTime":77)"), LevelJson(2, 3, 4, 0)});
  EXPECT_EQ(w.levels->LoadLevelData(1)->levelTime, 77);
  EXPECT_EQ(w.world().CountLog(LogType::Error, "Level file: level 2 left out"), 1);
  // The same text again: the record comes from the first reading, its fault is not logged twice.
  EXPECT_EQ(w.levels->LoadLevelData(1)->levelTime, 77);
  EXPECT_EQ(w.levels->FindNearestLevelId(2), 1);
  EXPECT_EQ(w.world().CountLog(LogType::Error, "Level file: level 2 left out"), 1);
  // A new file (the remote settings' levels) is the one read from then on, in every lookup.
  StoreLevels({LevelJson(1, 3, 4, 1, R"(,"levelTime":55)"), LevelJson(7, 3, 4, 1)});
  EXPECT_EQ(w.levels->LoadLevelData(1)->levelTime, 55);
  EXPECT_EQ(w.levels->FindNearestLevelId(6), 7);
  // The preference removed: the shipped levels again.
  engine::Preferences::DeleteKey("Levels");
  EXPECT_EQ(w.levels->LoadLevelData(300)->levelId, 300);
}

TEST_F(LevelControllerTest, TheFirstOfTwoRecordsWithOneNumberWins) {
  StoreLevels({LevelJson(2, 3, 4, 1, R"(,"levelTime":20)"), LevelJson(1, 3, 4, 1, R"(,"levelTime":11)"),
               LevelJson(1, 3, 4, 1, R"(,"levelTime":12)")});
  EXPECT_EQ(w.levels->LoadLevelData(1)->levelTime, 11);
  const auto sorted = LevelController::SortLevelDataByLevelId(LevelData::Parse(w.levels->GetLevelsJSON())->levels);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].levelTime, 11);
  EXPECT_EQ(sorted[1].levelTime, 12);
  EXPECT_EQ(sorted[2].levelId, 2);
}

TEST_F(LevelControllerTest, TheLevelSizeTierShapesTheBoard) {
  StoreLevels({LevelJson(1, 5, 6, 1), LevelJson(2, 5, 6, 1), LevelJson(3, 6, 6, 1), LevelJson(4, 8, 5, 1)});
  struct Case {
    bool active;
    int level, tier;
    int rows, columns;
  };
  // clang-format off
  const Case cases[] = {
      {true, 2, 0, 5, 6},   {true, 2, 3, 6, 7},  {true, 3, 10, 9, 10}, {true, 3, 14, 9, 10},  // capped at 10
      {true, 4, 0, 6, 7},   {true, 1, 3, 5, 6},  // below the minimum level: its own shape
      {false, 2, 3, 5, 6},  {false, 4, 0, 8, 5},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " tier " + std::to_string(c.tier) + (c.active ? " on" : " off"));
    w.config().IsLevelSizeTierActive = c.active;
    w.user->SetLevelSizeDifficultyTier(c.tier);
    w.levels->PrepareLevel(c.level);
    ASSERT_TRUE(w.levels->CurrentLevel);
    EXPECT_EQ(w.generator->GetRowCount(), c.rows);
    EXPECT_EQ(w.generator->GetColumnCount(), c.columns);
    EXPECT_EQ(ItemCount(), static_cast<std::size_t>(c.rows * c.columns / 3 * 3));
    // The record itself and its time are untouched.
    EXPECT_EQ(w.levels->CurrentLevel->levelTime, 120);
    w.levels->DestroyLevel();
  }
}

TEST_F(LevelControllerTest, AFileThatDoesNotParseIsLoggedAndGivesNoLevel) {
  for (const char* text : {"{not json", "", R"({"levels":7})"}) {
    SCOPED_TRACE(text);
    w.world().ClearLog();
    engine::Preferences::SetString("Levels", text);
    EXPECT_FALSE(w.levels->LoadLevelData(1));
    EXPECT_EQ(w.world().CountLog(LogType::Error, "Load level data from resources error -> "), 1);
    w.levels->PrepareLevel(1);
    EXPECT_FALSE(w.levels->CurrentLevel);
    EXPECT_EQ(ItemCount(), 0u);
  }
  // A file whose every record is bad holds no level either.
  StoreLevels({LevelJson(1, 0, 4, 1)});
  EXPECT_FALSE(w.levels->LoadLevelData(1));
  // Valid JSON beyond the limits is refused with the reason.
  w.world().ClearLog();
  engine::Preferences::SetString("Levels",
                                 R"({"levels":[)" + std::string(100'000, '[') + std::string(100'000, ']') + "]}");
  EXPECT_FALSE(w.levels->LoadLevelData(1));
  EXPECT_EQ(w.world().CountLog(LogType::Error, "nested deeper than 64 levels"), 1);
}

TEST_F(LevelControllerTest, AMissingOrBadRecordGivesNoneAndTheNearestRecordIsFound) {
  StoreLevels({
      LevelJson(1, 3, 3, 1, R"(,"levelTime":10)"),
      LevelJson(2, 3, 3, 1, R"(,"levelTime":20)"),
      LevelJson(3, 3, 3, 1, R"(,"levelTime":30)"),
      LevelJson(4, 0, 3, 1),                        // no rows
      LevelJson(5, 3, 3, 0, R"(,"levelTime":50)"),  // no sets: would never fill the board
      LevelJson(6, 3, 3, 1, R"(,"levelTime":60)"),
      LevelJson(7, 3, 3, 1, R"(,"itemScale":{"x":-1,"y":1,"z":1})"),
      LevelJson(8, 3, 3, 1, R"(,"rowCount":"many")"),
      LevelJson(9, 3, 3, 1, R"(,"levelTime":90)"),
  });
  w.world().ClearLog();
  struct Case {
    int requested, nearest;
  };
  // A gap gives no record, without a log line; the nearest record is the lower one on a tie.
  for (Case c : {Case{4, 3}, Case{5, 6}, Case{7, 6}, Case{8, 9}, Case{0, 1}, Case{-7, 1}}) {
    EXPECT_FALSE(w.levels->LoadLevelData(c.requested)) << c.requested;
    EXPECT_EQ(w.levels->FindNearestLevelId(c.requested), c.nearest) << c.requested;
  }
  EXPECT_EQ(w.world().CountLog(LogType::Warning), 0);
  EXPECT_EQ(w.levels->FindNearestLevelId(6), 6);
  // Without a record nothing is generated.
  w.levels->PrepareLevel(5);
  EXPECT_FALSE(w.levels->CurrentLevel);
  EXPECT_EQ(ItemCount(), 0u);
  // A file without a playable level has no nearest record either.
  engine::Preferences::SetString("Levels", R"({"version":1,"levels":[]})");
  EXPECT_FALSE(w.levels->FindNearestLevelId(1));
}

TEST_F(LevelControllerTest, TheLevelLifeCycle) {
  StoreLevels({LevelJson(1, 3, 3, 1, R"(,"levelTime":10)"), LevelJson(2, 3, 4, 1, R"(,"levelTime":20)")});
  w.levels->LoadLevel(2);
  EXPECT_EQ(w.levels->CurrentLevel->levelTime, 20);
  w.levels->UnloadLevel();
  EXPECT_FALSE(w.levels->CurrentLevel);

  w.levels->PrepareLevel(2);
  EXPECT_EQ(ItemCount(), 12u);
  EXPECT_FALSE(w.generator->IsLevelGenerationInProcess());
  w.levels->StartLevel();
  EXPECT_TRUE(w.generator->IsLevelGenerationInProcess());
  w.levels->StopLevel();
  EXPECT_FALSE(w.generator->IsLevelGenerationInProcess());
  std::vector<engine::Ref<PairMatchItem>> items;
  for (PairMatchItem* item : w.generator->GetInstantiatedPairMatchItemList()) items.emplace_back(item);
  w.levels->DestroyLevel();
  EXPECT_FALSE(w.levels->CurrentLevel);
  w.world().Step();
  for (const auto& item : items) EXPECT_EQ(item.Get(), nullptr);

  // A resumed level: the record, and the snapshot's items without pools or size tier.
  w.config().IsLevelSizeTierActive = true;
  w.user->SetLevelSizeDifficultyTier(5);
  w.levels->PrepareLevelFromProgressData(1, {{PairMatchItemTypes::Cat, false, 0, {0, 3, 16}, {0, 0, 0}, {1, 1, 1}},
                                             {PairMatchItemTypes::Cat, false, 0, {1, 3, 16}, {0, 0, 0}, {1, 1, 1}}});
  EXPECT_EQ(w.levels->CurrentLevel->levelTime, 10);
  EXPECT_EQ(CountByType(w.generator->GetInstantiatedPairMatchItemList()),
            (std::map<PairMatchItemTypes, int>{{PairMatchItemTypes::Cat, 2}}));
}

TEST_F(LevelControllerTest, ATutorialLevelGetsItsFixedItems) {
  w.levels->PrepareLevel(1);  // the shipped first level
  ASSERT_TRUE(w.levels->CurrentLevel);
  ASSERT_TRUE(w.levels->CurrentLevel->isTutorialLevel);
  const auto& tutorialItems = w.levels->CurrentLevel->tutorialItems;
  const auto items = w.generator->GetInstantiatedPairMatchItemList();
  ASSERT_EQ(items.size(), tutorialItems.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(static_cast<int>(items[i]->PairMatchItemType), tutorialItems[i].pairMatchItemType);
    EXPECT_NEAR(glm::distance(items[i]->GetTransform()->GetPosition(), tutorialItems[i].itemPosition), 0.0f, 1e-4f);
  }
}

TEST_F(LevelControllerTest, CameraBoundsComeFromTheOrthographicGameCamera) {
  engine::Camera* camera = w.scene.GameCamera.Get();
  ASSERT_NE(camera, nullptr);
  camera->GetTransform()->SetPosition({1, 20, 3});
  camera->orthographicSize = 6;
  const Bounds bounds = w.levels->GetOrthographicCameraBounds();
  EXPECT_EQ(bounds.center, engine::Vec3(1, 20, 3));
  EXPECT_FLOAT_EQ(bounds.size.y, 12.0f);
  EXPECT_FLOAT_EQ(bounds.size.x, 12.0f * CommonUtil::AspectRatio());
  camera->orthographic = false;
  EXPECT_EQ(w.levels->GetOrthographicCameraBounds(), Bounds{});
  camera->orthographic = true;
  engine::Destroy(camera->GetGameObject());
  EXPECT_EQ(w.levels->GetOrthographicCameraBounds(), Bounds{});
}

// Every shipped level, and a stretch past the last one, loads and builds its whole board. The
// items are created and destroyed without letting physics run.
TEST_F(LevelControllerTest, EveryShippedLevelGeneratesItsBoard) {
  std::vector<PairMatchPacks> packs = {PairMatchPacks::Default};
  for (int pack = static_cast<int>(PairMatchPacks::Pack1); pack <= static_cast<int>(PairMatchPacks::Pack10); ++pack) {
    packs.push_back(static_cast<PairMatchPacks>(pack));
  }
  w.user->SetPairMatchPackInventory(packs);
  w.user->SetLastEarnedPairMatchPack(PairMatchPacks::Pack10);
  w.world().ClearLog();
  int tutorials = 0;
  for (int levelId = 1; levelId <= 325; ++levelId) {
    w.levels->PrepareLevel(levelId);
    ASSERT_TRUE(w.levels->CurrentLevel) << levelId;
    const LevelDTO& level = *w.levels->CurrentLevel;
    const auto items = w.generator->GetInstantiatedPairMatchItemList();
    if (level.isTutorialLevel) {
      ++tutorials;
      EXPECT_EQ(items.size(), level.tutorialItems.size()) << levelId;
    } else {
      EXPECT_EQ(items.size(), static_cast<std::size_t>(level.rowCount * level.columnCount / 3 * 3)) << levelId;
      for (const auto& [type, count] : CountByType(items)) EXPECT_EQ(count % 3, 0) << levelId << " " << ToString(type);
    }
    w.levels->DestroyLevel();
    if (levelId % 25 == 0) w.world().Step(1, 1e-4);  // frees the destroyed items
  }
  EXPECT_EQ(tutorials, 2);
  EXPECT_EQ(w.world().CountLog(LogType::Error), 0);
  EXPECT_EQ(w.world().CountLog(LogType::Warning), 0);
}

}  // namespace
}  // namespace orvane
