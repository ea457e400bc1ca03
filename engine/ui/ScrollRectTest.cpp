#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using namespace testing_support;

namespace {

// A 600 x 800 vertical scroll view in the middle of the screen over a 3000-unit tall list.
struct ScrollScene {
  ScrollRect* scroll;
  RectTransform* content;
  std::vector<Vec2> changes;
  explicit ScrollScene(float contentHeight = 3000) {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("ScrollView", canvas->GetTransform(), {0, 0}, {600, 800});
    view->GetGameObject()->AddComponent<RectMask2D>();
    content = MakeRect("Content", view->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->OnValueChanged().Subscribe([this](Vec2 v) { changes.push_back(v); });
  }
  float Y() const { return content->GetAnchoredPosition().y; }
};

// Drags finger 0 from `from` by `step` pixels per frame for `frames` frames, then lifts it.
void Drag(HeadlessWorld& world, Vec2 from, Vec2 step, int frames) {
  Input::PressFinger(0, from);
  world.Step();
  for (int i = 1; i <= frames; ++i) {
    Input::MoveFinger(0, from + step * static_cast<float>(i));
    world.Step();
  }
  Input::ReleaseFinger(0);
  world.Step();
}

TEST(ScrollRectTest, ADragFlingsTheContentWhichSlowsDownAndStops) {
  HeadlessWorld world;
  ScrollScene scene;
  world.Step();
  EXPECT_NEAR(scene.scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-5f);
  scene.changes.clear();

  Drag(world, {540, 700}, {0, 20}, 15);  // 300 px up in a quarter of a second
  const float atRelease = scene.Y();
  const float releaseSpeed = scene.scroll->GetVelocity().y;
  // The content followed the finger (less the drag threshold) and carries its speed.
  EXPECT_NEAR(atRelease, 300 - 20, 21);
  EXPECT_GT(releaseSpeed, 900);
  EXPECT_LT(releaseSpeed, 1300);
  EXPECT_FALSE(scene.scroll->IsDragging());
  ASSERT_FALSE(scene.changes.empty());

  // After the release it keeps moving up while its speed decays by the deceleration rate.
  world.StepSeconds(1.0);
  const float speedAfterOneSecond = scene.scroll->GetVelocity().y;
  EXPECT_GT(scene.Y(), atRelease + 200);
  EXPECT_NEAR(speedAfterOneSecond / releaseSpeed, 0.135f, 0.03f);

  world.StepSeconds(5.0);
  EXPECT_EQ(scene.scroll->GetVelocity(), Vec2(0, 0));
  const float rest = scene.Y();
  // The whole glide is about v / ln(1 / 0.135).
  EXPECT_NEAR(rest - atRelease, releaseSpeed / std::log(1.0f / 0.135f), 60);

  // Every change was reported, with the normalised position falling from the top.
  for (std::size_t i = 1; i < scene.changes.size(); ++i) EXPECT_LE(scene.changes[i].y, scene.changes[i - 1].y + 1e-6f);
  EXPECT_NEAR(scene.changes.back().y, 1.0f - rest / 2200.0f, 1e-4f);
  const std::size_t reported = scene.changes.size();
  world.Step(10);
  EXPECT_EQ(scene.changes.size(), reported);  // at rest nothing more is reported
  EXPECT_EQ(scene.Y(), rest);
}

TEST(ScrollRectTest, PastTheEdgeItStretchesAndSpringsBack) {
  HeadlessWorld world;
  ScrollScene scene;
  world.Step();
  Input::PressFinger(0, {540, 1000});
  world.Step();
  for (int i = 1; i <= 10; ++i) {
    Input::MoveFinger(0, {540, 1000.0f - 30.0f * static_cast<float>(i)});
    world.Step();
  }
  // Pulled 300 px down past the top: it follows, but less than the finger.
  EXPECT_LT(scene.Y(), -50);
  EXPECT_GT(scene.Y(), -250);
  Input::ReleaseFinger(0);
  world.Step();
  world.StepSeconds(1.0);
  EXPECT_NEAR(scene.Y(), 0, 0.5f);
  EXPECT_EQ(scene.scroll->GetVelocity().y, 0.0f);
  EXPECT_NEAR(scene.changes.back().y, 1.0f, 1e-3f);
}

TEST(ScrollRectTest, ClampedAndUnrestrictedMovement) {
  HeadlessWorld world;
  ScrollScene clamped;
  clamped.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  world.Step();
  Drag(world, {540, 1000}, {0, -30}, 10);
  EXPECT_EQ(clamped.Y(), 0.0f);
  world.StepSeconds(1.0);
  EXPECT_EQ(clamped.Y(), 0.0f);

  clamped.scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
  Drag(world, {540, 1000}, {0, -30}, 10);
  world.StepSeconds(3.0);
  EXPECT_LT(clamped.Y(), -250);  // nothing pulls it back
}

TEST(ScrollRectTest, ATouchStopsAFlingAndUnscaledTimeDrivesIt) {
  HeadlessWorld world;
  ScrollScene scene;
  world.Step();
  world.SetTimeScale(0.0f);  // paused game: the list still scrolls
  Drag(world, {540, 700}, {0, 20}, 15);
  world.StepSeconds(0.2);
  EXPECT_GT(scene.scroll->GetVelocity().y, 100);
  Input::PressFinger(0, {540, 960});
  world.Step();
  EXPECT_EQ(scene.scroll->GetVelocity(), Vec2(0, 0));
  const float held = scene.Y();
  world.Step(5);
  EXPECT_EQ(scene.Y(), held);
  Input::ReleaseFinger(0);
  world.Step();
}

TEST(ScrollRectTest, NormalisedPositionsAndSmallContent) {
  HeadlessWorld world;
  ScrollScene scene;
  world.Step();
  scene.scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(scene.Y(), 2200, 1e-2f);
  scene.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(scene.Y(), 1100, 1e-2f);
  EXPECT_NEAR(scene.scroll->GetVerticalNormalizedPosition(), 0.5f, 1e-4f);
  scene.scroll->SetVerticalNormalizedPosition(std::nanf(""));
  EXPECT_NEAR(scene.Y(), 1100, 1e-2f);
  world.Step(3);
  EXPECT_NEAR(scene.changes.back().y, 0.5f, 1e-4f);

  // Content shorter than the view stays at the top and springs back there.
  HeadlessWorld world2;
  ScrollScene small(300);
  world2.Step();
  EXPECT_EQ(small.scroll->GetVerticalNormalizedPosition(), 0.0f);
  Drag(world2, {540, 700}, {0, 20}, 10);
  world2.StepSeconds(1.0);
  EXPECT_NEAR(small.Y(), 0, 0.5f);
}

TEST(ScrollRectTest, ADisabledScrollViewIgnoresDrags) {
  HeadlessWorld world;
  ScrollScene scene;
  world.Step();
  scene.scroll->SetEnabled(false);
  Drag(world, {540, 700}, {0, 20}, 15);
  EXPECT_EQ(scene.Y(), 0.0f);
  scene.scroll->SetEnabled(true);
  scene.scroll->SetContent(nullptr);
  Drag(world, {540, 700}, {0, 20}, 15);  // no content: nothing to move, nothing breaks
  EXPECT_EQ(scene.Y(), 0.0f);
}

}  // namespace
