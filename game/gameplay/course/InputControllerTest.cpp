/*
 * Tests the touch reader by injecting touches into a headless gameplay scene and checking the
 * events it raises. The fixture loads the scene, subscribes counters to the down, up and drag
 * events, turns detection on and steps once. Each test then changes the injected touch and steps
 * the world so the change is read, which is why presses, moves and releases are mostly separated
 * by a step. Expected drag lengths are fractions of the screen width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/InputController.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "testing/HeadlessWorld.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using engine::Vec2;
using engine::Vec3;

// Everything the touch reader raised, in order.
struct TouchLog {
  int downs = 0;
  int ups = 0;
  // Both lists get one entry per drag event, so deltas[i] and totals[i] describe the same event.
  std::vector<Vec3> deltas;
  std::vector<Vec3> totals;
  int Drags() const { return static_cast<int>(deltas.size()); }
};

class InputControllerTest : public ::testing::Test {
 protected:
  static testing_support::WorldOptions Options() { return testing_support::BoardWorldOptions(); }
  void SetUp() override {
    board = testing_support::LoadGameplayScene(world);
    input = board.Input.Get();
    // A fatal check, because the subscriptions below dereference the pointer.
    ASSERT_NE(input, nullptr);
    input->OnTouchDown.Subscribe([this] { ++log.downs; });
    input->OnTouchUp.Subscribe([this] { ++log.ups; });
    input->OnTouchDrag.Subscribe([this](Vec3 delta, Vec3 total) {
      log.deltas.push_back(delta);
      log.totals.push_back(total);
    });
    input->SetInputDetectionStatus(true);
    world.Step();
  }

  testing_support::HeadlessWorld world{Options()};
  GameplayScene board;
  InputController* input = nullptr;
  TouchLog log;
  testing_support::TouchInjector touch;
};

TEST_F(InputControllerTest, FollowsOneTouchFromDownThroughDragsToUp) {
  touch.PressScreen({540, 900});
  world.Step();
  EXPECT_EQ(log.downs, 1);
  EXPECT_EQ(log.Drags(), 0);
  world.Step();  // a resting finger drags by zero every frame
  ASSERT_EQ(log.Drags(), 1);
  EXPECT_EQ(log.deltas[0], Vec3(0));
  touch.MoveScreen({648, 900});
  world.Step();
  touch.MoveScreen({648, 1008});
  world.Step();
  ASSERT_EQ(log.Drags(), 3);
  // The finger moved 108 pixels, which is 0.1 of a 1080-pixel-wide screen. The later upward move
  // of 108 pixels also gives 0.1, since both axes are divided by the width.
  EXPECT_NEAR(log.deltas[1].x, 0.1f, 1e-6f);
  EXPECT_NEAR(log.deltas[2].y, 0.1f, 1e-6f);
  // The delta covers one frame, while the total runs from the touch-down point: 540 to 648 across
  // and 900 to 1008 up, so 0.1 on both axes.
  EXPECT_NEAR(log.totals[2].x, 0.1f, 1e-6f);
  EXPECT_NEAR(log.totals[2].y, 0.1f, 1e-6f);
  touch.Release();
  world.Step();
  EXPECT_EQ(log.ups, 1);
  EXPECT_FALSE(input->IsTouchDown());
}

TEST_F(InputControllerTest, EqualPixelDragsAcrossAndUpGiveEqualDeltaLengths) {
  const float pixels = 150.0f;
  for (Vec2 step : {Vec2{pixels, 0}, Vec2{0, pixels}, Vec2{-pixels, 0}, Vec2{0, -pixels}}) {
    // Clears the previous direction's events so that each pass can expect exactly one drag. The
    // subscriptions stay valid because they write to the fixture's member.
    log = {};
    touch.PressScreen({500, 900});
    world.Step();
    touch.MoveScreen(Vec2{500, 900} + step);
    world.Step();
    touch.Release();
    world.Step();
    // Only the step with the move raises a drag; the press and release steps raise none.
    ASSERT_EQ(log.Drags(), 1);
    EXPECT_NEAR(glm::length(log.deltas[0]), pixels / static_cast<float>(engine::Screen::Width()), 1e-6f)
        << step.x << "," << step.y;
  }
}

TEST_F(InputControllerTest, OnlyTheFirstFingerCounts) {
  touch.PressScreen({300, 900}, 0);
  world.Step();
  touch.PressScreen({800, 900}, 1);
  world.Step();
  touch.MoveScreen({820, 950}, 1);
  world.Step();
  touch.Release(1);
  world.Step();
  world.Step();
  EXPECT_EQ(log.downs, 1);
  EXPECT_EQ(log.ups, 0) << "lifting the second finger raises nothing";
  // The first finger rests throughout, so its drags must all be zero; a non-zero delta could only
  // come from the second finger.
  for (const Vec3& d : log.deltas) EXPECT_EQ(d, Vec3(0)) << "the second finger's movement is not followed";
  touch.Release(0);
  world.Step();
  EXPECT_EQ(log.ups, 1);
}

TEST_F(InputControllerTest, PausingWithAFingerDownEndsTheTouchOnce) {
  touch.PressScreen({540, 900});
  world.Step(3);
  world.Pause(true);
  // Checked without another step, so the touch-up has to be raised by the pause itself.
  EXPECT_EQ(log.ups, 1);
  world.Pause(false);
  // Taken after the pause, because the resting finger has already raised drags in the steps before
  // it.
  const int dragsBefore = log.Drags();
  touch.MoveScreen({600, 950});
  world.Step(2);
  touch.Release();
  world.Step(2);
  EXPECT_EQ(log.ups, 1) << "the finger lifted after the pause is not followed any more";
  EXPECT_EQ(log.Drags(), dragsBefore);

  input->SimulateTouchUp();
  EXPECT_EQ(log.ups, 2) << "a simulated touch-up without a finger down still raises";
}

// Two presses yield one down and one up: the cancelled touch is still held as down, and the next
// finger continues it until its release.
TEST_F(InputControllerTest, ACancelledTouchCarriesOnIntoTheNextOne) {
  touch.PressScreen({540, 900});
  world.Step();
  touch.Cancel();
  world.Step(2);
  touch.PressScreen({560, 900});
  world.Step();
  EXPECT_EQ(log.downs, 1) << "the next touch's start raises nothing";
  touch.MoveScreen({600, 900});
  world.Step();
  EXPECT_GT(log.Drags(), 0);
  touch.Release();
  world.Step();
  EXPECT_EQ(log.ups, 1);
}

// Tries each condition alone with the same tap: first detection off with the camera enabled, then
// detection on with the camera disabled.
TEST_F(InputControllerTest, NothingIsReadWhileDetectionIsOffOrTheCameraIsDisabled) {
  input->SetInputDetectionStatus(false);
  touch.Tap(Vec3(0, 0, 18));
  world.Step(3);
  input->SetInputDetectionStatus(true);
  board.GameCamera->SetEnabled(false);
  touch.Tap(Vec3(0, 0, 18));
  world.Step(3);
  // The three counts cannot be negative, so a sum of 0 means that no event of any kind was raised.
  EXPECT_EQ(log.downs + log.ups + log.Drags(), 0);
}

TEST_F(InputControllerTest, ATouchStartingOnTheInterfaceRaisesNothingForItsWholeLife) {
  const Vec2 centre = touch.WorldToScreen(Vec3(0, 0, 18));
  engine::Canvas* canvas = UiBuilder::Canvas("HudCanvas", nullptr, 10);
  // The touch point and panel size are in screen pixels, while the rectangle takes canvas units,
  // hence the division. At a scale of 2, the 200 by 120 pixel panel would be 100 by 60 units.
  const float scale = canvas->GetScaleFactor();
  engine::RectTransform* panel =
      UiBuilder::Rect("HudPanel", canvas->GetTransform(), {0, 0}, centre / scale, Vec2(200, 120) / scale);
  ASSERT_NE(board.AddUiTouchArea("HudPanelTouchArea", panel), nullptr);
  world.Step(2);  // the area takes its size one fixed step after it starts

  touch.PressScreen(centre);
  world.Step();
  touch.MoveScreen(centre + Vec2(0, 400));  // over the open board
  world.Step(3);
  touch.Release();
  world.Step();
  EXPECT_EQ(log.downs + log.ups + log.Drags(), 0);

  // The same touch beside the panel is followed.
  touch.PressScreen(centre + Vec2(0, 400));
  world.Step();
  touch.Release();
  world.Step();
  // The log was not cleared after the first touch, so exactly one down and one up also confirm
  // that the touch on the panel added nothing.
  EXPECT_EQ(log.downs, 1);
  EXPECT_EQ(log.ups, 1);
}

}  // namespace
}  // namespace orvane
