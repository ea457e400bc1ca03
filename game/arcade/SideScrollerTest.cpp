/*
 * Plays the side-scroller scene in a running game by stepping its world and injecting touches and
 * keys. The fixture loads the scene and finds the level controller, and each test then steps the
 * world until the outcome it checks can be seen. Together they cover the jump, death on a crate
 * followed by a restart, and the way back to the menu.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/arcade/PlayerController.h"
#include "game/arcade/SideScrollerLevelController.h"
#include "testing/ShippedGame.h"
#include "testing/SideScrollerPlayer.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

class SideScrollerTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests use level_ without
  // checking it.
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    engine::SceneManager::LoadScene("SideScrollerScene");
    // Waits at most 120 steps for the scene's controller. The result is not checked here because a
    // timeout shows up as a null level_ below.
    game_.World().StepUntil(
        [] { return engine::Engine::Instance().FindObjectOfType<SideScrollerLevelController>() != nullptr; }, 120);
    game_.World().Step(2);
    level_ = engine::Engine::Instance().FindObjectOfType<SideScrollerLevelController>();
    ASSERT_NE(level_, nullptr);
  }
  testing_support::ShippedGame game_;
  SideScrollerLevelController* level_ = nullptr;
};

TEST_F(SideScrollerTest, ThePlayerIsPlacedFallsOntoTheGroundAndJumpsOnATap) {
  PlayerController* player = level_->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetGameObject()->GetLayer(), 10);
  EXPECT_FALSE(player->Body()->GetIsKinematic());  // gravity acts once the run starts
  EXPECT_EQ(player->Body()->GetConstraints(), static_cast<engine::RigidbodyConstraints2D>(5));
  // The player starts above the ground or still settling, so it gets a second to come to rest
  // before the ground check and the tap, which only works when grounded.
  game_.World().StepSeconds(1.0);
  EXPECT_TRUE(level_->IsGrounded());
  EXPECT_FLOAT_EQ(player->GetTransform()->GetPosition().x, 0.0f);
  testing_support::TouchInjector touch;
  touch.Tap({0, 1, 0});
  game_.World().Step(4);
  // The jump starts at 9 and gravity slows it during the four steps, so only a lower bound is
  // checked.
  EXPECT_GT(player->Body()->GetVelocity().y, 5.0f);
  // The in-air animation follows the vertical speed.
  const auto* animator = player->GetGameObject()->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_NEAR(animator->GetFloat("velocityY"), player->Body()->GetVelocity().y, 0.5f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("air_blendtree"));
}

// Uses one scene for two runs, which also checks that StartRun brings a dead level back to
// Running.
TEST_F(SideScrollerTest, ACratesSideKillsAndTheRunEndsWithALine) {
  // Standing still, the first crate runs into the player.
  game_.World().StepUntil([&] { return level_->GetState() != SideScrollerLevelController::State::Running; }, 60 * 20);
  EXPECT_EQ(level_->GetState(), SideScrollerLevelController::State::Died);
  // Layer 9 is the player's dead layer, whose contacts with crates Start has switched off.
  EXPECT_EQ(level_->Player()->GetGameObject()->GetLayer(), 9);
  EXPECT_TRUE(level_->Player()->_isPlayerDied);
  // A scripted player on a new run jumps the crates by taps and ends with one line.
  level_->StartRun();
  testing_support::SideScrollerPlayer player(game_.World(), *level_);
  const auto result = player.PlayRun();
  const std::string line = testing_support::SideScrollerPlayer::Line(1, result);
  // Searching backwards from position 0 can only match at the very start, so this tests the prefix
  // of the line. The 1 in it is the run number passed to Line.
  EXPECT_EQ(line.rfind("sidescroller run 1 ", 0), 0u) << line;
  EXPECT_GT(result.seconds, 2.5) << line;  // it cleared at least the first crate
}

TEST_F(SideScrollerTest, TheBackKeyLeadsToTheMenu) {
  engine::Input::PressKey(engine::KeyCode::Escape);
  // The key stays down for two steps so that an Update sees the press before it is released.
  game_.World().Step(2);
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  // Loading the menu can take many steps, so the test waits for the scene to become active, up to
  // 600 steps.
  EXPECT_TRUE(game_.World().StepUntil([] { return engine::SceneManager::GetActiveScene().name == "MenuScene"; }, 600));
}

}  // namespace
}  // namespace orvane
