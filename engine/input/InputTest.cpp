/*
 * Drives the input facade frame by frame in a headless world and checks what game code would see.
 * Tests inject events, call Step to run frames, then compare device state or the history a probe
 * component recorded in Update. Since injected events wait for the next input phase, expectations
 * depend on how many steps lie between injection and check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Records what the game saw of the first touch and the back key in each Update.
struct TouchProbe : Component {
  std::vector<TouchPhase> phases;
  std::vector<Vec2> deltas;
  std::vector<bool> backDown;
  // Phases and deltas grow only in frames with a touch, while backDown gets one entry per Update,
  // so its index tells the frame.
  void Update() override {
    if (Input::TouchCount() > 0) {
      phases.push_back(Input::GetTouch(0).phase);
      deltas.push_back(Input::GetTouch(0).deltaPosition);
    }
    backDown.push_back(Input::GetKeyDown(KeyCode::Escape));
  }
};

TEST(InputTest, TouchPhasesAcrossFrames) {
  HeadlessWorld world;
  auto* probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
  world.Step();  // Start

  Input::PressFinger(0, {100, 200});
  world.Step();
  world.Step();  // resting finger
  Input::MoveFinger(0, {130, 160});
  world.Step();
  Input::MoveFinger(0, {140, 160});
  Input::MoveFinger(0, {150, 170});  // two moves in one frame add up
  world.Step();
  Input::ReleaseFinger(0, {150, 170});
  world.Step();
  world.Step();  // the ended touch is gone

  std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Moved,
                                      TouchPhase::Ended};
  // Seven steps give five entries: the first, before the press, and the last, after the touch is
  // gone, record nothing.
  EXPECT_EQ(probe->phases, expected);
  ASSERT_EQ(probe->deltas.size(), 5u);
  EXPECT_EQ(probe->deltas[1], Vec2(0, 0));
  EXPECT_EQ(probe->deltas[2], Vec2(30, -40));
  EXPECT_EQ(probe->deltas[3], Vec2(20, 10));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, PressAndReleaseBetweenTwoFramesAreBothSeen) {
  HeadlessWorld world;
  auto* probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
  world.Step();
  Input::PressFinger(3, {10, 10});
  Input::MoveFinger(3, {20, 10});
  Input::ReleaseFinger(3);  // at the last injected point
  // The first step shows the press, the second the move and release together, and the third no
  // touch, hence two entries.
  world.Step(3);
  std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Ended};
  EXPECT_EQ(probe->phases, expected);
  ASSERT_EQ(probe->deltas.size(), 2u);
  EXPECT_EQ(probe->deltas[1], Vec2(10, 0));  // the move waited for the frame after the press
}

TEST(InputTest, TouchesKeepTheirOrderAndFingerIds) {
  HeadlessWorld world;
  Input::PressFinger(7, {1, 1});
  world.Step();
  Input::PressFinger(2, {5, 5});
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Order follows the presses, not the ids, so 7 stays ahead of 2.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Input::CancelFinger(7);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST(InputTest, InjectionDuringAFrameShowsInTheNextOne) {
  HeadlessWorld world;
  struct PressInUpdate : Component {
    void Update() override {
      // Update runs after the frame's input phase, so this press stays queued until the third
      // step.
      if (Time::FrameCount() == 2) Input::PressFinger(0, {1, 1});
    }
  };
  GameObject::Create("P")->AddComponent<PressInUpdate>();
  world.Step(2);
  EXPECT_EQ(Input::TouchCount(), 0);
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST(InputTest, BackKeyIsDownForExactlyOneFrame) {
  HeadlessWorld world;
  auto* probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
  world.Step();
  Input::PressBack();
  world.Step(3);
  // The first entry is from the step before the press; the release waits one frame, giving a
  // single true.
  std::vector<bool> expected = {false, true, false, false};
  EXPECT_EQ(probe->backDown, expected);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(InputTest, TheMouseIsAlsoATouch) {
  HeadlessWorld world;
  EXPECT_FALSE(Input::MousePresent());
  // This move reaches no touch, since the mouse finger is not down until the press that follows.
  Input::MoveMouse({300, 400});
  Input::PressMouseButton(0);
  world.Step();
  EXPECT_TRUE(Input::MousePresent());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(300, 400));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 400));
  Input::MoveMouse({310, 400});
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  Input::ReleaseMouseButton(0);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The right button is not a touch.
  Input::PressMouseButton(1);
  // The second step clears the down edge but leaves the button held.
  world.Step(2);
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, BadInputIsLoggedAndIgnored) {
  HeadlessWorld world;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Input::PressFinger(0, {nan, 5});
  Input::PressMouseButton(9);
  // Passes the injection checks and is dropped only when the poll finds no such touch, giving the
  // third warning.
  Input::ReleaseFinger(4, {1, 1});  // never pressed
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(9));
  // The touch list is empty, so index 0 logs the one expected error and yields a default touch.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Cancelled);
  EXPECT_EQ(world.CountLog(LogType::Error, "out of range"), 1);
  EXPECT_GE(world.CountLog(LogType::Warning), 3);

  Input::PressFinger(0, {1, 1});
  world.Step();
  Input::PressFinger(0, {2, 2});  // already down
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  // The refused press must not move the existing touch.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));
}

TEST(InputTest, TypedTextIsReportedForOneFrame) {
  HeadlessWorld world;
  Input::TypeText("ab");
  // Text events do not make each other wait, so both pieces join in one frame; the second is a
  // single two-byte UTF-8 character.
  Input::TypeText("\xC3\xA9");
  world.Step();
  EXPECT_EQ(Input::InputString(), "ab\xC3\xA9");
  world.Step();
  EXPECT_EQ(Input::InputString(), "");
}

}  // namespace
