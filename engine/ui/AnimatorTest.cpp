#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

AnimationCurve Line(float t0, float v0, float t1, float v1) {
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// A pulse that grows from 1 to 2 over one second and loops, and a panel that slides from x 0 to
// 100 in half a second and holds there, fading its group in.
Animator* MakeAnimated(GameObject*& object) {
  object = GameObject::CreateUI("Animated");
  object->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
  Animator* animator = object->AddComponent<Animator>();
  animator->AddState({"Pulse", 1.0f, true, {{AnimatedProperty::Scale, Line(0, 1, 1, 2)}}, {{0.5f, "Half"}}});
  animator->AddState(
      {"Open",
       0.5f,
       false,
       {{AnimatedProperty::PositionX, Line(0, 0, 0.5f, 100)}, {AnimatedProperty::Alpha, Line(0, 0, 0.5f, 1)}},
       {{0.5f, "Opened"}}});
  animator->AddState({"Closed", 0.5f, false, {{AnimatedProperty::PositionX, Line(0, -100, 0.5f, -100)}}, {}});
  return animator;
}

TEST(AnimatorTest, PlaysStatesFromANormalisedTimeAndKeepsCountingPasses) {
  HeadlessWorld world;
  GameObject* object = nullptr;
  Animator* animator = MakeAnimated(object);
  world.Step();

  animator->Play("Pulse", 0, 0.25f);
  EXPECT_NEAR(object->GetTransform()->GetLocalScale().x, 1.25f, 1e-4f);
  animator->Advance(1.5f);  // into the second pass: 1.75 passes, pass time 0.75 s
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Pulse"));
  EXPECT_NEAR(info.normalizedTime, 1.75f, 1e-4f);
  EXPECT_NEAR(object->GetTransform()->GetLocalScale().x, 1.75f, 1e-4f);

  // A state that does not loop holds its end; the whole group of its tracks is posed.
  animator->Play("Open", 1);
  animator->Advance(2.0f);
  EXPECT_NEAR(object->GetTransform()->GetLocalPosition().x, 100.0f, 1e-3f);
  EXPECT_NEAR(object->GetComponent<CanvasGroup>()->GetAlpha(), 1.0f, 1e-4f);
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f);

  // Jumping to the end of a state poses it at once, as a hidden panel needs.
  animator->Play("Closed", 1, 1.0f);
  EXPECT_NEAR(object->GetTransform()->GetLocalPosition().x, -100.0f, 1e-3f);

  // Unknown states change nothing and say so.
  animator->Play("Missing");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Pulse"));
  EXPECT_TRUE(world.HasLog("no animation state \"Missing\""));
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(5).IsName("Pulse"));
}

TEST(AnimatorTest, CrossFadeBlendsOverAFractionOfTheTargetsLength) {
  HeadlessWorld world;
  GameObject* object = nullptr;
  Animator* animator = MakeAnimated(object);
  world.Step();
  animator->Play("Closed", 0, 1.0f);  // x -100

  // A quarter of "Open" (0.5 s) is 0.125 s: half way through the fade the pose is half way
  // between the two states' poses at their own times.
  animator->CrossFade("Open", 0.25f);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Open"));
  animator->Advance(0.0625f);
  EXPECT_NEAR(object->GetTransform()->GetLocalPosition().x, (-100.0f + 12.5f) / 2.0f, 1e-2f);
  animator->Advance(0.0625f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(object->GetTransform()->GetLocalPosition().x, 25.0f, 1e-2f);

  // A cross-fade on a layer that plays nothing starts the state at once.
  animator->CrossFade("Pulse", 0.25f, 2);
  EXPECT_FALSE(animator->IsInTransition(2));
}

TEST(AnimatorTest, RaisesEachEventOncePerPassAndOnlyWhileEnabled) {
  HeadlessWorld world;
  GameObject* object = nullptr;
  Animator* animator = MakeAnimated(object);
  std::vector<std::string> events;
  animator->OnAnimationEvent.Subscribe([&](const std::string& name) { events.push_back(name); });
  world.Step();

  animator->Play("Pulse");
  world.StepSeconds(2.05);  // passes through 0.5 and 1.5
  EXPECT_EQ(events, (std::vector<std::string>{"Half", "Half"}));
  animator->Advance(100.0f);  // one huge frame raises a bounded number of events
  EXPECT_LE(events.size(), 2u + 16u);

  events.clear();
  animator->Play("Open", 1);
  animator->Advance(0.5f);  // an event at the very end fires on arrival, once
  animator->Advance(1.0f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Opened"), 1);

  // Disabled, the animator neither advances nor poses; the speed scales the frame's time.
  float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  animator->SetEnabled(false);
  world.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  animator->SetEnabled(true);
  animator->SetSpeed(2.0f);
  world.Step(1, 0.25);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.5f, 1e-3f);

  // Parameters are plain values for the game.
  animator->SetFloat("velocityY", -3.5f);
  animator->SetBool("isRun", true);
  EXPECT_FLOAT_EQ(animator->GetFloat("velocityY"), -3.5f);
  EXPECT_TRUE(animator->GetBool("isRun"));
  EXPECT_FALSE(animator->GetBool("isDead"));
}

}  // namespace

namespace {

// A rig of child parts, as the crowd runner's characters have: a run whose arms swing about x and
// whose body bobs, an idle that holds the arms down, and a die clip with an event.
TEST(AnimatorTest, ARigIsPosedPartByPartFromANormalisedTimeWithParametersAndEvents) {
  HeadlessWorld world;
  GameObject* character = GameObject::Create("Character");
  GameObject* body = GameObject::Create("Body", character->GetTransform());
  GameObject* arm = GameObject::Create("ArmL", body->GetTransform());
  GameObject* leg = GameObject::Create("LegL", character->GetTransform());
  auto* animator = character->AddComponent<Animator>();
  animator->AddState({"idle", 1.0f, true, {{AnimatedProperty::RotationX, Line(0, 0, 1, 0), "Body/ArmL"}}, {}});
  animator->AddState({"run",
                      0.6f,
                      true,
                      {{AnimatedProperty::RotationX, Line(0, -40, 0.6f, 40), "Body/ArmL"},
                       {AnimatedProperty::RotationX, Line(0, 30, 0.6f, -30), "LegL"},
                       {AnimatedProperty::PositionY, Line(0, 0, 0.6f, 0.3f), "Body"},
                       {AnimatedProperty::RotationX, Line(0, 5, 0.6f, 5), "Missing/Part"}},
                      {}});
  animator->AddState({"die", 0.5f, false, {{AnimatedProperty::RotationX, Line(0, 0, 0.5f, -80), "Body"}}, {{0.5f, "Fell"}}});
  auto signedAngle = [](float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; };

  animator->Play("run", 0, 0.75f);
  EXPECT_NEAR(signedAngle(arm->GetTransform()->GetLocalEulerAngles().x), 20.0f, 0.05f);
  EXPECT_NEAR(signedAngle(leg->GetTransform()->GetLocalEulerAngles().x), -15.0f, 0.05f);
  EXPECT_NEAR(body->GetTransform()->GetLocalPosition().y, 0.225f, 1e-4f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f, 1e-4f);

  // Parameters are the game's own; speed scales the clip; a disabled animator holds its pose.
  animator->SetBool("isRun", true);
  animator->SetFloat("blend", 0.5f);
  EXPECT_TRUE(animator->GetBool("isRun"));
  EXPECT_FALSE(animator->GetBool("isDead"));
  EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.5f);
  animator->SetSpeed(0.5f);
  animator->Play("run", 0, 0.0f);
  world.Step(1, 0.3);  // 0.15 s of the clip at half speed
  EXPECT_NEAR(signedAngle(arm->GetTransform()->GetLocalEulerAngles().x), -20.0f, 0.5f);
  animator->SetEnabled(false);
  const float held = arm->GetTransform()->GetLocalEulerAngles().x;
  world.Step(10);
  EXPECT_FLOAT_EQ(arm->GetTransform()->GetLocalEulerAngles().x, held);

  std::vector<std::string> events;
  animator->OnAnimationEvent.Subscribe([&](const std::string& name) { events.push_back(name); });
  animator->SetEnabled(true);
  animator->SetSpeed(1.0f);
  animator->Play("die");
  world.Step(40, 1.0 / 60.0);
  EXPECT_EQ(events, (std::vector<std::string>{"Fell"}));
  EXPECT_NEAR(signedAngle(body->GetTransform()->GetLocalEulerAngles().x), -80.0f, 0.5f);
}

}  // namespace
