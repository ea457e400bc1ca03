#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/levels/LevelGeneratorController.h"

using namespace testing_support;

namespace {

// Level 1 of the level file, as the preference store's level file, holding `count` items of
// three kinds that all ask for one spot of the board.
void PlantCrowdedLevelOne(int count) {
  auto parsed = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  ASSERT_TRUE(parsed);
  for (LevelDTO& level : parsed->levels) {
    if (level.levelId != 1) continue;
    std::vector<TutorialItemDTO> kinds = level.tutorialItems;
    level.tutorialItems.clear();
    for (int i = 0; i < count; ++i) {
      TutorialItemDTO item = kinds[static_cast<std::size_t>(i % 3)];
      item.pairMatchItemId = i + 1;
      item.itemPosition = kinds.front().itemPosition;
      level.tutorialItems.push_back(item);
    }
    level.tutorialSteps.clear();
  }
  engine::Preferences::SetString("Levels", engine::ToJson(*parsed));
}

// As many items as the level file allows, asked into one spot: the board holds what it has room
// for, in whole sets, inside its walls, and the level is played to its end.
TEST(CrowdedLevelTest, ItemsAskedIntoOneSpotGiveABoundedBoardThatCanBeCleared) {
  CourseGame game;
  PlantCrowdedLevelOne(LevelData::kMaxBoardItems - LevelData::kMaxBoardItems % 3);
  ASSERT_TRUE(game.OpenLevel(1, 1200));
  PairMatchController& board = *game.Board();
  const std::vector<PairMatchItem*> items = board.GetInstantiatedPairMatchItemList();
  EXPECT_GT(items.size(), 30u);
  EXPECT_LE(items.size(), 200u);
  EXPECT_EQ(board.GetRemainingPairCountOnMatchStart() * 3, static_cast<int>(items.size()));
  std::map<PairMatchItemTypes, int> perKind;
  for (const PairMatchItem* item : items) ++perKind[item->PairMatchItemType];
  for (const auto& [kind, count] : perKind) EXPECT_EQ(count % 3, 0) << ToString(kind);
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "where the board has room for"), 1);

  game.StepScaled(5.0);
  for (const PairMatchItem* item : board.GetInstantiatedPairMatchItemList()) {
    const engine::Vec3 p = item->GetTransform()->GetPosition();
    EXPECT_GT(p.x, board.GetLeftBorderPosition().x);
    EXPECT_LT(p.x, board.GetRightBorderPosition().x);
    EXPECT_GT(p.y, -1.0f);
  }
  ScriptedPlayer player(game.world, board, QuickPlay());
  ASSERT_TRUE(PlayToTheEnd(game, player));
  EXPECT_EQ(game.User().GetUserLevel(), 2);
}

TEST(CrowdedLevelTest, ItemsWithRoomKeepTheirPlacesAndFarOnesComeOntoTheBoard) {
  const engine::Vec3 centre(0.0f, 4.0f, 18.0f);
  const engine::Vec2 span(7.2f, 8.6f);
  auto item = [](int kind, engine::Vec3 at) {
    TutorialItemDTO dto;
    dto.pairMatchItemType = kind;
    dto.itemPosition = at;
    dto.itemScale = engine::Vec3(1.3f);
    return dto;
  };
  const std::vector<TutorialItemDTO> spread = {item(3, {-1.6f, 1.5f, 15.5f}), item(3, {0.0f, 1.5f, 15.5f}),
                                               item(3, {1.6f, 1.5f, 15.5f}), item(5, {500.0f, -80.0f, -900.0f})};
  const std::vector<TutorialItemDTO> placed = LevelGeneratorController::PlaceTutorialItems(spread, centre, span);
  ASSERT_EQ(placed.size(), spread.size());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(placed[i].itemPosition, spread[i].itemPosition);
  // The far one comes down at the nearest corner of the span, on the board's level.
  EXPECT_NEAR(placed[3].itemPosition.x, 3.6f, 1e-4f);
  EXPECT_NEAR(placed[3].itemPosition.y, 0.0f, 1e-4f);
  EXPECT_NEAR(placed[3].itemPosition.z, 13.7f, 1e-4f);
}

}  // namespace
