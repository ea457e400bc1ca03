/*
 * Follows the boosts chosen before a level from its opening to the start of play, and checks their
 * order, their effect on board and clock, and the stock and choice left over. A test sets up the
 * profile first, opens the level, reads the pair count and level time before a boost acts, then
 * steps until the magnet or a game state appears. The fixture logs each use the power-up
 * controller reports; the log is never cleared, so it spans all levels a test opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/course/CountdownBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/powerups/PreLevelPowerUpController.h"
#include "game/gameplay/rush/CrownRushUfoController.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::PowerUpStock;
using testing_support::PowerUpUsage;

// The countdown text ("m:ss") in seconds.
int TextSeconds(const std::string& text) {
  // "1:05" gives 1 * 60 + 5 = 65; a text without a colon, such as "45", is taken as plain seconds.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::stoi(text);
  return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
}

// The game after its start-up, with the boosts chosen before a level and the level course's
// preparation followed frame by frame.
class PreLevelBoostsTest : public ::testing::Test {
 protected:
  PreLevelBoostsTest() {
    game.Registry().PowerUpController->PowerUpUsed.Subscribe([this](PowerUpTypes type) {
      used.push_back(type);
      // The board as the boost finds it.
      if (type == PowerUpTypes::Magnet && game.Board() != nullptr) {
        pairsAtMagnet = game.Board()->GetRemainingPairCountOnMatchComplete();
      }
    });
  }
  // Looked up anew on each call; it needs a course to be present, since nothing here checks for
  // null.
  PreLevelPowerUpController& Boosts() { return *game.Course()->GetSceneReferences()._preLevelPowerUpController; }
  const std::string& CountdownText() {
    return game.Course()
        ->GetSceneReferences()
        ._gameplayUI->GetSceneReferences()
        ._countdownBarUI->GetSceneReferences()
        ._countdownText->GetText();
  }
  // Gives false when the limit runs out, so a level that never starts fails the test instead of
  // hanging it.
  bool StepUntilInGame() {
    return game.world.StepUntil([&] { return game.Course()->CurrentState == GameStates::InGame; }, 1200);
  }

  // The log and the pair count come before the game, so they outlive it and the handler that
  // writes to them.
  std::vector<PowerUpTypes> used;
  // Stays at -1 when no magnet was used on a board, which no real pair count can match.
  int pairsAtMagnet = -1;
  CourseGame game;
};

TEST_F(PreLevelBoostsTest, TheMagnetActsFirstPullingFiveSetsAndTheExtraTimeCountsUpSixtySeconds) {
  UserController& user = game.User();
  user.SetPowerUpList({{PowerUpTypes::Magnet, 2}, {PowerUpTypes::ExtraTime, 1}});
  // The extra time is listed first on purpose, to show that the order of the choice does not
  // decide the order of use.
  user.SetLastSelectedPreLevelPowerUps({PowerUpTypes::ExtraTime, PowerUpTypes::Magnet});
  ASSERT_TRUE(game.OpenLevelPrepared(30));
  PairMatchController& board = *game.Board();
  // Taken before the magnet acts; the later counts are measured against these two values.
  const int pairs = board.GetRemainingPairCountOnMatchComplete();
  const int levelTime = game.Course()->CountdownSeconds;
  // With five sets or fewer the magnet would leave nothing to play.
  ASSERT_GT(pairs, 5);

  ASSERT_TRUE(game.world.StepUntil([&] { return Boosts().GetMagnetItem() != nullptr; }, 300));
  EXPECT_EQ(used, std::vector<PowerUpTypes>{PowerUpTypes::Magnet}) << "the magnet comes first whatever the order";
  // Five sets of three items each.
  ASSERT_EQ(Boosts().GetMagnetPairMatchItems().size(), 15u);
  // Both counts drop as soon as the magnet is there, while the pulled items still exist.
  EXPECT_EQ(board.GetRemainingPairCountOnMatchComplete(), pairs - 5);
  EXPECT_EQ(board.GetRemainingPairCountOnMatchStart(), pairs - 5);
  // A copy of the references, still at hand once the level has started; each turns false when its
  // item is destroyed.
  const std::vector<engine::Ref<PairMatchItem>> pulled = Boosts().GetMagnetPairMatchItems();
  // The list runs set by set: items 0 to 2 are one set, 3 to 5 the next, and the first and last of
  // each must match.
  for (std::size_t i = 0; i < pulled.size(); i += 3) {
    EXPECT_EQ(pulled[i]->PairMatchItemType, pulled[i + 2]->PairMatchItemType);
  }

  // The extra time: the text counts up from the level time to 60 more, before the countdown runs.
  std::vector<int> shown;
  ASSERT_TRUE(game.world.StepUntil(
      [&] {
        // The course's seconds take the full 60 at once while the text climbs to them. With a
        // level time of 90 the seconds read 150 and the text rises towards 2:30. A value is logged
        // only when it changes, so frames that show the same text add nothing.
        if (game.Course()->CountdownSeconds == levelTime + 60) {
          const int value = TextSeconds(CountdownText());
          if (shown.empty() || shown.back() != value) shown.push_back(value);
        }
        return game.Course()->CurrentState == GameStates::InGame;
      },
      1200));
  for (const auto& item : pulled) EXPECT_FALSE(item) << "the pulled items are destroyed";
  EXPECT_EQ(used, (std::vector<PowerUpTypes>{PowerUpTypes::Magnet, PowerUpTypes::ExtraTime}));
  ASSERT_GE(shown.size(), 5u) << "a count-up, not a jump";
  // The first value seen lies in the lower half of the climb, so the text did not start near its
  // end.
  EXPECT_LT(shown.front(), levelTime + 30);
  EXPECT_EQ(shown.back(), levelTime + 60);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  EXPECT_EQ(game.Course()->CountdownSeconds, levelTime + 60);
  EXPECT_EQ(PowerUpStock(user, PowerUpTypes::Magnet), 1);
  EXPECT_EQ(PowerUpStock(user, PowerUpTypes::ExtraTime), 0);
  EXPECT_EQ(PowerUpUsage(user, PowerUpTypes::Magnet), 1);
  EXPECT_EQ(PowerUpUsage(user, PowerUpTypes::ExtraTime), 1);
  EXPECT_EQ(user.GetLastSelectedPreLevelPowerUps().size(), 2u) << "the choice holds for the next level";
  // Both boost displays are hidden again once play starts.
  EXPECT_FALSE(Boosts().GetSceneReferences()._magnetParentTransform->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(Boosts().GetSceneReferences()._extraTimeParentTransform->GetGameObject()->ActiveSelf());
}

TEST_F(PreLevelBoostsTest, ABoostWithAnEmptyStockAtItsTurnIsSkippedAndLeavesTheChoice) {
  UserController& user = game.User();
  user.SetPowerUpList({{PowerUpTypes::Magnet, 0}, {PowerUpTypes::ExtraTime, 2}});
  user.SetLastSelectedPreLevelPowerUps({PowerUpTypes::Magnet, PowerUpTypes::ExtraTime});
  ASSERT_TRUE(game.OpenLevelPrepared(12));
  const int pairs = game.Board()->GetRemainingPairCountOnMatchComplete();
  const int levelTime = game.Course()->CountdownSeconds;
  ASSERT_TRUE(StepUntilInGame());
  EXPECT_EQ(used, std::vector<PowerUpTypes>{PowerUpTypes::ExtraTime});
  // An unchanged pair count shows that the skipped magnet took nothing from the board.
  EXPECT_EQ(game.Board()->GetRemainingPairCountOnMatchComplete(), pairs);
  EXPECT_EQ(game.Course()->CountdownSeconds, levelTime + 60);
  EXPECT_EQ(PowerUpStock(user, PowerUpTypes::Magnet), 0);
  EXPECT_EQ(PowerUpUsage(user, PowerUpTypes::Magnet), 0);
  EXPECT_EQ(user.GetLastSelectedPreLevelPowerUps(), std::vector<PowerUpTypes>{PowerUpTypes::ExtraTime});
}

TEST_F(PreLevelBoostsTest, NoChoiceStartsAtOnceAndResumedOrTutorialLevelsUseNoBoost) {
  UserController& user = game.User();
  user.SetLastSelectedPreLevelPowerUps({});
  ASSERT_TRUE(game.OpenLevel(12, 60)) << "no boost, no UFO: the level starts within the first frames";

  user.SetPowerUpList({{PowerUpTypes::Magnet, 3}, {PowerUpTypes::ExtraTime, 3}});
  user.SetLastSelectedPreLevelPowerUps({PowerUpTypes::Magnet, PowerUpTypes::ExtraTime});
  // Stock and choice are both filled here, so only the level itself can be what keeps the boosts
  // away.
  ASSERT_TRUE(game.OpenLevel(1, 60)) << "a tutorial level";
  EXPECT_TRUE(used.empty());
  // A longer limit than the other openings, because both boosts play out before this level starts.
  ASSERT_TRUE(game.OpenLevel(12, 1200));
  // Losing focus during play is what makes the next opening of level 12 a resumed one.
  game.Course()->OnApplicationFocus(false);
  ASSERT_TRUE(game.OpenLevel(12, 60)) << "a resumed level";
  EXPECT_TRUE(game.Course()->IsLevelRestored());
  EXPECT_EQ(used, (std::vector<PowerUpTypes>{PowerUpTypes::Magnet, PowerUpTypes::ExtraTime}))
      << "only the fresh level 12 used boosts";
}

TEST_F(PreLevelBoostsTest, AfterTheUfoTheMagnetTakesTheSetsLeftAndALevelWithoutTriplesIsWonAtStart) {
  UserController& user = game.User();
  user.SetPowerUpList({{PowerUpTypes::Magnet, 1}});
  user.SetLastSelectedPreLevelPowerUps({PowerUpTypes::Magnet});
  user.SetCrownRushTier(CrownRushTiers::Tier1);
  // A small level: what the UFO leaves is fewer than five sets.
  const int level = 5;
  testing_support::PlantLevelShape(level, 3, 4);
  ASSERT_TRUE(game.OpenLevelPrepared(level));
  const int pairs = game.Board()->GetRemainingPairCountOnMatchComplete();
  // Three to six sets, less the two the UFO takes, leave one to four for the magnet. With 6 it
  // finds 4 and pulls 12 items.
  ASSERT_GT(pairs, 2);
  ASSERT_LE(pairs, 6);
  ASSERT_TRUE(game.world.StepUntil([&] { return Boosts().GetMagnetItem() != nullptr; }, 600));
  // Recorded at the moment of use, so it proves that the UFO had already taken its two sets.
  EXPECT_EQ(pairsAtMagnet, pairs - 2);
  EXPECT_EQ(Boosts().GetMagnetPairMatchItems().size(), static_cast<std::size_t>(3 * (pairs - 2)));
  // The test makes no tap: the level must reach its end by itself.
  ASSERT_TRUE(game.world.StepUntil([&] { return game.Course()->CurrentState == GameStates::AfterGame; }, 600));
  EXPECT_EQ(user.GetUserLevel(), level + 1) << "nothing left to merge: won at start";
}

TEST_F(PreLevelBoostsTest, AReplayDuringTheMagnetEndsItWithoutStartingTheLevel) {
  UserController& user = game.User();
  user.SetPowerUpList({{PowerUpTypes::Magnet, 2}});
  user.SetLastSelectedPreLevelPowerUps({PowerUpTypes::Magnet});
  ASSERT_TRUE(game.OpenLevelPrepared(12));
  ASSERT_TRUE(game.world.StepUntil([&] { return Boosts().GetMagnetItem() != nullptr; }, 300));
  // Refers to this one magnet, so it turns false when the replay destroys it, even if a new magnet
  // appears.
  const engine::Ref<MagnetItem> magnet(Boosts().GetMagnetItem());
  game.Course()->RestartGameFromPause();
  game.world.Step(2);
  EXPECT_FALSE(magnet);
  EXPECT_EQ(game.Course()->CurrentState, GameStates::BeforeGame) << "the replay uses the magnet again";
  ASSERT_TRUE(StepUntilInGame());
  EXPECT_EQ(used, (std::vector<PowerUpTypes>{PowerUpTypes::Magnet, PowerUpTypes::Magnet}));
  // The interrupted use is not given back: two uses take the stock from 2 to 0.
  EXPECT_EQ(PowerUpStock(user, PowerUpTypes::Magnet), 0);
}

}  // namespace
}  // namespace orvane
