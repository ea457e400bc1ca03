/*
 * Plays whole levels of the shipped game with a scripted player and expects every run to end with
 * a cleared board and limited use of hints and shuffles. Each case starts its own game, sets the
 * progress, opens the gameplay scene, seeds the random generator and starts the level, in that
 * order. The player then plays to an outcome, and its result is printed and checked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/GameplayBoardLayout.h"
#include "game/gameplay/MatchTile.h"
#include "game/gameplay/BoardPhysicsSettings.h"
#include "game/gameplay/LevelController.h"
#include "testing/ScriptedPlayer.h"
#include "testing/ShippedGame.h"

namespace orvane {
namespace {

using testing_support::ScriptedPlayer;
using testing_support::ShippedGame;

// One run: the level to play and the seed for the engine's random generator. Several seeds per
// level keep a pass from resting on one lucky arrangement.
struct PlayCase {
  int level;
  int seed;
};

// Puts a result on one line, shared by the printed log and the failure message so that both show
// the same figures.
std::string Describe(const ScriptedPlayer::Result& r) {
  return ScriptedPlayer::ToString(r.outcome) + " after " + std::to_string(r.secondsUsed) + " s, " +
         std::to_string(r.taps) + " taps (" + std::to_string(r.missedTaps) + " missed), row up to " +
         std::to_string(r.highestRowFill) + ", " + std::to_string(r.hintsUsed) + " hints, " +
         std::to_string(r.shufflesUsed) + " shuffles";
}

// The shipped game: real start-up, the gameplay scene its builder makes, a player who reached the
// level (with the packs that earns), and the scripted player tapping through the real touch path
// with the stock of a new profile and the level's own countdown.
class ShippedBoardPlayTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(ShippedBoardPlayTest, TheScriptedPlayerClearsTheLevelByTouch) {
  const PlayCase c = GetParam();
  testing_support::WorldOptions options;
  // Set before the game is constructed, since the options go to its constructor; the board then
  // runs at the physics step of its own settings.
  options.fixedDeltaTime = BoardPhysicsSettings::kFixedDeltaTime;
  ShippedGame game(options);
  // The set-up steps use ASSERT, which ends the case at once, because the later steps need the
  // started game and its scene.
  ASSERT_TRUE(game.Start());
  game.SetProgressTo(c.level);
  ASSERT_TRUE(game.OpenGameplayScene());
  // Seeded after the scene is open and directly before the level starts, so random numbers drawn
  // during start-up cannot shift the sequence that the level gets.
  engine::Random::InitState(c.seed);
  ASSERT_TRUE(game.StartLevel(c.level));
  const LevelDTO& level = *game.Levels()->CurrentLevel;

  ScriptedPlayer::Options play;
  // A tutorial level passes 0 in place of its levelTime; other levels pass their own countdown.
  play.timeLimitSeconds = level.isTutorialLevel ? 0.0 : level.levelTime;
  ScriptedPlayer player(game.World(), *game.Board(), play);
  const ScriptedPlayer::Result result = player.Play();
  // Printed for cleared runs too, which shows how close a passing run came to its limits.
  std::printf("PLAY level %d seed %d: %s\n", c.level, c.seed, Describe(result).c_str());
  EXPECT_EQ(result.outcome, ScriptedPlayer::Outcome::Cleared) << "level " << c.level << " seed " << c.seed << ": "
                                                              << Describe(result);
  if (result.outcome != ScriptedPlayer::Outcome::Cleared) {
    engine::Camera* cam = game.GameCamera();
    for (PairMatchItem* item : game.Board()->GetInstantiatedPairMatchItemList()) {
      const engine::Vec3 p = item->GetTransform()->GetPosition();
      const engine::Vec3 s = cam->WorldToScreenPoint(p);
      const engine::Ray ray = cam->ScreenPointToRay({s.x, s.y});
      engine::RaycastHit hit;
      std::string what = "none";
      if (engine::Physics::Raycast(ray.origin, ray.direction, 40, GameplayBoardLayout::kBlockLayerMask)) what = "BLOCKER";
      else if (engine::Physics::SphereCast(ray.origin, 0.02f, ray.direction, hit, 40, GameplayBoardLayout::kPairMatchItemLayerMask)) what = hit.GetGameObject()->GetComponentInParent<PairMatchItem>() == item ? "self" : "other";
      if(0)std::printf("  item %s type %d pos (%.2f %.2f %.2f) screen (%.0f %.0f) center-hit %s tap %s act %d\n", item->GetGameObject()->GetName().c_str(), (int)item->PairMatchItemType, p.x, p.y, p.z, s.x, s.y, what.c_str(), player.FindTapPoint(*item) ? "yes" : "no", item->IsActivated());
    }
    for (MatchTile* t : game.Board()->GetAllMatchTiles()) if(0)std::printf("  tile %d: %d\n", t->MatchTileId, t->GetHoldingPairMatchItem() ? (int)t->GetHoldingPairMatchItem()->PairMatchItemType : -1);
  }
  // Checks the board's own item list in addition to the outcome the player reports. As the outcome
  // check is an EXPECT, this one and the two below still run after a failed level.
  EXPECT_TRUE(game.Board()->GetInstantiatedPairMatchItemList().empty());
  // Three is the amount with which a power-up type is first created, so neither kind may be used
  // more often than that stock allows.
  EXPECT_LE(result.hintsUsed, 3);
  EXPECT_LE(result.shufflesUsed, 3);
}

// Runs levels 1, 5, 50 and 200 with seeds 1 to 8 each, 32 cases in all. The lambda names them, so
// PlayCase{50, 3} becomes Level50Seed3; GoogleTest needs these names to be unique and without
// spaces or punctuation, so a pair must not be listed twice.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedBoardPlayTest,
                         ::testing::Values(PlayCase{1, 1}, PlayCase{1, 2}, PlayCase{1, 3}, PlayCase{1, 4}, PlayCase{1, 5}, PlayCase{1, 6}, PlayCase{1, 7}, PlayCase{1, 8}, PlayCase{5, 1}, PlayCase{5, 2}, PlayCase{5, 3}, PlayCase{5, 4}, PlayCase{5, 5}, PlayCase{5, 6}, PlayCase{5, 7}, PlayCase{5, 8}, PlayCase{50, 1}, PlayCase{50, 2}, PlayCase{50, 3}, PlayCase{50, 4}, PlayCase{50, 5}, PlayCase{50, 6}, PlayCase{50, 7}, PlayCase{50, 8}, PlayCase{200, 1}, PlayCase{200, 2}, PlayCase{200, 3}, PlayCase{200, 4}, PlayCase{200, 5}, PlayCase{200, 6}, PlayCase{200, 7}, PlayCase{200, 8}),
 [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace orvane
