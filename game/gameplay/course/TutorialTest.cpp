#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/course/TutorialController.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelData.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::ScriptedPlayer;

// The tutorial levels as the player meets them: the hand over the item to tap, one step on at
// every highlight of the board.
class TutorialTest : public ::testing::Test {
 protected:
  TutorialController& Tutorial() { return *game.Course()->GetSceneReferences()._tutorialController; }
  engine::Vec3 HandPosition() { return Tutorial().GetSceneReferences()._handSpriteRenderer->GetPosition(); }
  // The pile item lying nearest under the hand (the hand stands over the item's place in the
  // level data, offset by its own offset).
  PairMatchItem* ItemUnderTheHand(ScriptedPlayer& player) {
    const engine::Vec3 target = HandPosition() - Tutorial()._handMoveOffset;
    PairMatchItem* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (PairMatchItem* item : player.PileItems()) {
      const engine::Vec3 p = item->GetTransform()->GetPosition();
      const float d = std::hypot(p.x - target.x, p.z - target.z);
      if (d < best) {
        best = d;
        nearest = item;
      }
    }
    return nearest;
  }
  // The shipped level file with the steps of level 1 replaced.
  void PlantLevelOneSteps(const std::vector<TutorialStepDTO>& steps) {
    auto parsed = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
    ASSERT_TRUE(parsed);
    for (LevelDTO& level : parsed->levels) {
      if (level.levelId == 1) level.tutorialSteps = steps;
    }
    engine::Preferences::SetString("Levels", engine::ToJson(*parsed));
  }
  const TutorialItemDTO& LevelOneItem(int id) {
    for (const TutorialItemDTO& item :
         game.Course()->GetSceneReferences()._levelController->CurrentLevel->tutorialItems) {
      if (item.pairMatchItemId == id) return item;
    }
    static const TutorialItemDTO none;
    ADD_FAILURE() << "no tutorial item " << id;
    return none;
  }
  bool HandOver(int id) {
    const TutorialItemDTO& item = LevelOneItem(id);
    const engine::Vec3 hand = HandPosition() - Tutorial()._handMoveOffset;
    return Tutorial().IsHandShown() && std::abs(hand.x - item.itemPosition.x) < 1e-4f &&
           std::abs(hand.z - item.itemPosition.z) < 1e-4f;
  }
  // Taps any visible item: a highlight, whichever item it is.
  void TapAny(ScriptedPlayer& player) { ASSERT_TRUE(player.TapItem(player.FirstReachableItem())); }

  CourseGame game;
};

TEST_F(TutorialTest, TheShippedTutorialLevelsArePlayedByFollowingTheHand) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(game.OpenLevel(level, 120));
    const LevelDTO& record = *game.Course()->GetSceneReferences()._levelController->CurrentLevel;
    ASSERT_TRUE(record.isTutorialLevel);
    EXPECT_TRUE(Tutorial().IsTutorialShowed());
    EXPECT_FALSE(Tutorial().IsHandShown()) << "the first step comes 0.36 s later";
    game.StepScaled(0.4);
    ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
    int followed = 0;
    while (Tutorial().IsTutorialShowed() && followed < 10) {
      ASSERT_TRUE(Tutorial().IsHandShown());
      EXPECT_TRUE(Tutorial().IsHandPulsing());
      const TutorialStepDTO& step = record.tutorialSteps[static_cast<std::size_t>(followed)];
      PairMatchItem* target = ItemUnderTheHand(player);
      ASSERT_NE(target, nullptr);
      for (const TutorialItemDTO& item : record.tutorialItems) {
        if (item.pairMatchItemId == step.pairMatchItemId) {
          EXPECT_EQ(static_cast<int>(target->PairMatchItemType), item.pairMatchItemType) << "step " << followed + 1;
        }
      }
      ASSERT_TRUE(player.TapItem(target));
      ++followed;
    }
    EXPECT_EQ(followed, static_cast<int>(record.tutorialSteps.size()));
    EXPECT_FALSE(Tutorial().IsHandShown());
    EXPECT_FALSE(Tutorial().GetSceneReferences()._tutorialObject->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
    EXPECT_EQ(game.User().GetUserLevel(), level + 1) << "won";
  }
}

TEST_F(TutorialTest, StepsShowAndHideTheHandAndAMissingNumberEndsTheTutorialEarly) {
  // Shown, hidden, shown; each highlight goes one step on, whichever item it was.
  PlantLevelOneSteps({{1, 1, true}, {2, 4, false}, {3, 7, true}});
  ASSERT_TRUE(game.OpenLevel(1, 120));
  game.StepScaled(0.4);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  EXPECT_TRUE(HandOver(1));
  TapAny(player);
  EXPECT_TRUE(Tutorial().IsTutorialShowed());
  EXPECT_FALSE(Tutorial().IsHandShown());
  EXPECT_FALSE(Tutorial().IsHandPulsing());
  TapAny(player);
  EXPECT_TRUE(HandOver(7));
  TapAny(player);
  EXPECT_FALSE(Tutorial().IsTutorialShowed());

  // Steps 1 and 3 only: the hand hides at the first highlight.
  PlantLevelOneSteps({{1, 1, true}, {3, 7, true}});
  game.User().SetUserLevel(1);
  ASSERT_TRUE(game.OpenLevel(1, 120));
  game.StepScaled(0.4);
  ScriptedPlayer second(game.world, *game.Board(), testing_support::QuickPlay());
  EXPECT_TRUE(HandOver(1));
  TapAny(second);
  EXPECT_FALSE(Tutorial().IsTutorialShowed());
  EXPECT_FALSE(Tutorial().IsHandShown());
}

TEST_F(TutorialTest, AStepShowingTheHandOverAnUnknownItemHidesTheHandAndGoesOn) {
  // The level file's record is refused by the level loader already.
  PlantLevelOneSteps({{1, 99, true}, {2, 4, true}});
  ASSERT_TRUE(game.OpenLevel(1, 120));
  EXPECT_TRUE(game.world.HasLog("tutorial step names no item"));

  // Steps handed to the scene's tutorial by any other way meet the same answer in the tutorial.
  const std::vector<TutorialItemDTO> items =
      game.Course()->GetSceneReferences()._levelController->CurrentLevel->tutorialItems;
  ASSERT_TRUE(Tutorial().IsTutorialShowed());
  ASSERT_GE(items.size(), 3u);
  const int second = items[1].pairMatchItemId;
  const int third = items[2].pairMatchItemId;
  // Hidden and shown again, and shown twice: each highlight is still exactly one step.
  Tutorial().HideTutorial();
  Tutorial().PrepareTutorial(items, {{1, 99, true}, {2, second, true}, {3, third, true}});
  Tutorial().ShowTutorial();
  game.StepScaled(0.4);
  EXPECT_TRUE(Tutorial().IsTutorialShowed());
  EXPECT_FALSE(Tutorial().IsHandShown());
  EXPECT_TRUE(game.world.HasLog("which is no tutorial item"));
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  TapAny(player);
  EXPECT_TRUE(HandOver(second));
  Tutorial().ShowTutorial();
  TapAny(player);
  EXPECT_TRUE(HandOver(third)) << "one highlight, one step";
  TapAny(player);
  EXPECT_FALSE(Tutorial().IsTutorialShowed());
  EXPECT_FALSE(Tutorial().IsHandShown());
  EXPECT_FALSE(Tutorial().GetSceneReferences()._tutorialObject->GetGameObject()->ActiveSelf());

  // Once it has ended it hears no highlight: steps prepared afresh wait for it to be shown.
  Tutorial().PrepareTutorial(items, {{1, second, true}});
  TapAny(player);
  EXPECT_FALSE(Tutorial().IsHandShown());
  Tutorial().ShowTutorial();
  game.StepScaled(0.4);
  EXPECT_TRUE(HandOver(second));
}

}  // namespace
}  // namespace orvane
