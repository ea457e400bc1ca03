#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "game/core/ControllerManager.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/profile/UserController.h"
#include "testing/ScriptedPlayer.h"
#include "testing/ShippedGame.h"

namespace orvane {
namespace {

using testing_support::ScriptedPlayer;
using testing_support::ShippedGame;

struct PlayCase {
  int level;
  int seed;
};

std::string Describe(const ScriptedPlayer::Result& r) {
  return ScriptedPlayer::ToString(r.outcome) + " after " + std::to_string(r.secondsUsed) + " s, " +
         std::to_string(r.taps) + " taps (" + std::to_string(r.missedTaps) + " missed), row up to " +
         std::to_string(r.highestRowFill) + ", " + std::to_string(r.hintsUsed) + " hints, " +
         std::to_string(r.shufflesUsed) + " shuffles";
}

// The shipped game: real start-up, the gameplay scene its builder makes with the level course
// preparing and running the level (its countdown included), a player who reached the level (with
// the packs that earns), and the scripted player tapping through the real touch path, pressing
// hint and shuffle only as far as the profile's stock goes.
class ShippedBoardPlayTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ShippedBoardPlayTest, TheScriptedPlayerClearsTheLevelByTouch) {
  const PlayCase c = GetParam();
  ShippedGame game(testing_support::BoardWorldOptions());
  ASSERT_TRUE(game.Start());
  game.SetProgressTo(c.level);
  engine::Random::InitState(c.seed);
  ASSERT_TRUE(game.OpenGameplayScene());
  ASSERT_TRUE(game.StartLevel(c.level));
  const LevelDTO& level = *game.Levels()->CurrentLevel;

  ScriptedPlayer::Options play;
  play.timeLimitSeconds = level.isTutorialLevel ? 0.0 : level.levelTime;
  play.hintStock = game.PowerUpStock(PowerUpTypes::Hint);
  play.shuffleStock = game.PowerUpStock(PowerUpTypes::Shuffle);
  ScriptedPlayer player(game.World(), *game.Board(), play);
  const ScriptedPlayer::Result result = player.Play();
  EXPECT_EQ(result.outcome, ScriptedPlayer::Outcome::Cleared)
      << "level " << c.level << " seed " << c.seed << ": " << Describe(result);
  EXPECT_TRUE(game.Board()->GetInstantiatedPairMatchItemList().empty());
  EXPECT_LE(result.hintsUsed, play.hintStock);
  EXPECT_LE(result.shufflesUsed, play.shuffleStock);
  // The course counts the level as won: the player moves on to the next one.
  GamePlaySceneController* course = game.Course();
  ASSERT_TRUE(game.World().StepUntil([&] { return course->CurrentState == GameStates::AfterGame; }, 120));
  EXPECT_EQ(ControllerManager::Instance()->UserController->GetUserLevel(), c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedBoardPlayTest,
                         ::testing::Values(PlayCase{1, 1}, PlayCase{1, 2}, PlayCase{5, 1}, PlayCase{5, 2},
                                           PlayCase{5, 3}, PlayCase{50, 1}, PlayCase{50, 2}, PlayCase{50, 3},
                                           PlayCase{200, 1}, PlayCase{200, 2}, PlayCase{200, 3}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace orvane
