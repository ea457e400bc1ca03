/*
 * Runs the ball, the aiming line and the aiming aid in the real brick scene and checks them by
 * their numbers. The ball tests throw the scene's first ball from a chosen place, step the world
 * until a contact or a timer has acted, and then read its body's velocity and position. The aiming
 * tests find their component in the scene, call it directly and read back the balls or angles it
 * produced.
 */
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "game/arcade/ArcadeTestSupport.h"
#include "game/arcade/HitHelperRotater.h"
#include "game/arcade/TargetLineDisplayer.h"

namespace orvane {
namespace {

float Length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

using BallTest = BrickSceneTest;

TEST_F(BallTest, ContactsKeepTheBallFromFlyingTooFlatOrTooSteep) {
  struct Case {
    const char* what;
    engine::Vec2 from;
    engine::Vec2 velocity;
    engine::Vec2 expected;  // after the contact and the rescaling to 13
  };
  // The steep cases leave the wall check with 0.15 sideways and 13 vertically, slightly longer
  // than 13. This factor, about 0.99993, is the rescaling that brings the speed back to 13.
  const float steep = 13.0f / std::sqrt(0.15f * 0.15f + 13.0f * 13.0f);
  // In the flat cases the vertical part of 1 is below 1.4, so the pair becomes 12.924 and 1.4. Its
  // length is about 12.9996, and the rescaling changes it by less than the tolerance of 0.01.
  const std::vector<Case> cases = {
      {"flat into the left wall", {-2.0f, -3.9f}, {-12.96f, 1.0f}, {12.924f, 1.4f}},
      {"flat and falling into the right wall", {2.0f, -3.9f}, {12.96f, -1.0f}, {-12.924f, -1.4f}},
      {"straight up at x = 2", {2.0f, 4.6f}, {0.0f, 13.0f}, {-0.15f * steep, -13.0f * steep}},
      {"straight up at x = 0", {0.0f, 4.6f}, {0.0f, 13.0f}, {0.15f * steep, -13.0f * steep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Throw(c.from, c.velocity);
    // A bounce shows as a changed sign in either part of the velocity. The limit of 120 ends the
    // wait if no contact comes, and the checks below then fail.
    World().StepUntil(
        [&] {
          const engine::Vec2 v = Ball()->GetRigidbody()->GetVelocity();
          return (v.x > 0) != (c.velocity.x > 0) || (v.y > 0) != (c.velocity.y > 0);
        },
        120);
    const engine::Vec2 v = Ball()->GetRigidbody()->GetVelocity();
    EXPECT_NEAR(v.x, c.expected.x, 0.01f);
    EXPECT_NEAR(v.y, c.expected.y, 0.01f);
    EXPECT_NEAR(Length(v), 13.0f, 0.01f);
    // Stops the ball by hand, without BottomCollided and so without a return event, before the
    // next case throws it again.
    Ball()->IsMoving = false;
    Ball()->GetRigidbody()->SetVelocity({0, 0});
  }
}

TEST_F(BallTest, TheBottomStopsTheBallOnItsLineAndReportsOnce) {
  int returns = 0;
  Ball()->OnBallReturned.Subscribe([&](BallController*) { ++returns; });
  Throw({1.2f, -3.9f}, {0.5f, -13.0f});
  World().Step(30);
  const engine::Vec3 p = Ball()->GetTransform()->GetPosition();
  EXPECT_FALSE(Ball()->IsMoving);
  EXPECT_FLOAT_EQ(p.y, BallController::kRestY);
  // Falling 0.9 units at 13 per second takes about 0.07 s, and at 0.5 sideways that adds about
  // 0.035 to x.
  EXPECT_NEAR(p.x, 1.2f + 0.5f * (0.9f / 13.0f), 0.1f);  // kept its x where it touched
  EXPECT_EQ(Ball()->GetRigidbody()->GetVelocity(), engine::Vec2(0, 0));
  EXPECT_EQ(returns, 1);
  // A second touch while resting does nothing.
  Ball()->BottomCollided();
  // BottomCollided leaves early once IsMoving is false, so the count stays at 1.
  EXPECT_EQ(returns, 1);
}

TEST_F(BallTest, AStuckBallIsSentOffAtFullSpeedAndAZeroLaunchIsRefused) {
  Ball()->StartMovement({0, 0});
  EXPECT_FALSE(Ball()->IsMoving);
  EXPECT_TRUE(World().HasLog("a launch needs a direction"));
  Throw({0, -2.0f}, {0, 13});
  Ball()->GetRigidbody()->SetVelocity({0, 0});  // stuck in mid-air
  // Two checks must lie more than 0.2 s apart, so 0.1 s has room for one at most. The further 0.25
  // s below brings the total to 0.35 s, enough for the second.
  World().StepScaledSeconds(0.1);
  EXPECT_FALSE(World().HasLog("Ball Stuck"));  // one slow check only raises the flag
  World().StepScaledSeconds(0.25);
  EXPECT_TRUE(World().HasLog("Ball Stuck"));
  const engine::Vec2 v = Ball()->GetRigidbody()->GetVelocity();
  // The new direction is random, so only its length can be checked.
  EXPECT_NEAR(Length(v), 13.0f, 0.01f);
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(BallTest, TheAimingLineCountsReflectsAndReusesItsBalls) {
  auto* line = engine::Engine::Instance().FindObjectOfType<TargetLineDisplayer>();
  ASSERT_NE(line, nullptr);
  const engine::Vec3 ball{0, 0, 0};
  // The balls on the line are 0.5 apart: 3.2 * 2 = 6.4 gives 6 of them, the last at x = 3.0. The
  // tail starts 0.5 back from the target, at 2.7.
  line->ShowTarget(ball, {3.2f, 0, 0});
  ASSERT_EQ(line->MiniTargetBalls().size(), 11u);  // 6 on the line, 5 in the tail
  EXPECT_NEAR(line->MiniTargetBalls()[0]->GetTransform()->GetPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(line->MiniTargetBalls()[5]->GetTransform()->GetPosition().x, 3.0f, 1e-4f);
  // Below y 4 the tail turns sideways.
  EXPECT_NEAR(line->MiniTargetBalls()[6]->GetTransform()->GetPosition().x, 2.7f, 1e-4f);

  struct Case {
    float y;
    float tailDy;  // the first tail ball's height above the target
  };
  // The two heights lie on either side of the switch at y 4. At 4.0 there are 8 balls on the line
  // and the tail starts below the target; at 3.9 there are 7 and it starts above.
  for (const Case c : {Case{4.0f, -0.5f}, Case{3.9f, 0.5f}}) {
    line->ShowTarget(ball, {0, c.y, 0});
    const int count = static_cast<int>(c.y * 2.0f);
    ASSERT_EQ(static_cast<int>(line->MiniTargetBalls().size()), count + 5);
    EXPECT_NEAR(line->MiniTargetBalls()[count]->GetTransform()->GetPosition().y - c.y, c.tailDy, 1e-4f) << c.y;
  }
  const auto before = line->MiniTargetBalls().size();
  line->ShowTarget(ball, {0, 0, 0});  // a zero target leaves the line
  EXPECT_EQ(line->MiniTargetBalls().size(), before);
  // The last target shown was the 3.9 case, and the refused call did not replace it.
  EXPECT_EQ(line->ShowingTargetPosition, engine::Vec3(0, 3.9f, 0));
  line->HideTarget();
  EXPECT_TRUE(line->MiniTargetBalls().empty());
  EXPECT_FALSE(line->IsShowing);
}

TEST_F(BallTest, TheAidTiltsTowardsTheClampedHeight) {
  auto* aid = engine::Engine::Instance().FindObjectOfType<HitHelperRotater>();
  ASSERT_NE(aid, nullptr);
  aid->SetTargetRotateY(5);
  EXPECT_EQ(aid->TargetYPos(), 2.0f);
  aid->RotateImmediate();
  // The immediate turn stops at 1, short of the target of 2; the rest of the way is covered as
  // scaled time passes.
  EXPECT_EQ(aid->LerpHitYPos(), 1.0f);
  World().StepScaledSeconds(30.0);
  EXPECT_NEAR(aid->LerpHitYPos(), 2.0f, 1e-3f);
  // Angles are read back between 0 and 360, so a tilt of -30 appears as 330.
  EXPECT_NEAR(aid->GetTransform()->GetLocalEulerAngles().x, 330.0f, 0.05f);  // -30 degrees
}

}  // namespace
}  // namespace orvane
