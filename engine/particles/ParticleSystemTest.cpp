/*
 * Checks how a particle system plays, stops, clears and numbers its particles, and how a
 * material's properties are shared and checked. The particle tests build their systems through one
 * fixture and move time forward only by stepping its headless world, so the results rest on
 * simulated seconds and not on the wall clock. The order of calls is part of what is tested: some
 * expectations are read straight after a call, before another step could change the answer.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // With these settings a single cycle emits for 1 s and its last particle dies 0.5 s later, so
  // 1.5 s after Play nothing is left. The steady rate keeps about 20 * 0.5 = 10 particles alive.
  // Tests that need looping set it themselves.
  ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
    auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->duration = 1.0f;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 20.0f;
    return ps;
  }
  // GoogleTest builds a new fixture for each test, so no objects or time scale carry over from one
  // test to the next.
  HeadlessWorld world;
};

TEST_F(ParticleSystemTest, OneShotPlaysItsCycleAndThenItsParticlesDie) {
  ParticleSystem* ps = MakeSystem("Burst");
  ps->bursts = {{0.0f, 8}};
  world.Step();
  EXPECT_FALSE(ps->IsPlaying());

  ps->Play();
  world.Step();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_GE(ps->ParticleCount(), 8);

  world.StepScaledSeconds(1.0);  // emission over; the last particles live 0.5 s more
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying());
  // The total is now a little over 1.55 s, past the 1.5 s at which the last particle can still be
  // alive.
  world.StepScaledSeconds(0.55);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, EveryParticleKeepsItsEmissionNumberAllItsLife) {
  ParticleSystem* ps = MakeSystem("Stream");
  ps->Play();
  std::map<std::uint64_t, float> lastAge;  // emission number -> age last seen
  std::uint64_t highest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    world.Step();
    // The ages are stored in emission order, so the number of the particle at index i is the first
    // one's number plus i. If deaths removed entries without moving the first number on, a number
    // would pass to a younger particle and its age would drop.
    for (std::size_t i = 0; i < ps->ParticleAges().size(); ++i) {
      const std::uint64_t serial = ps->FirstParticleSerial() + i;
      const float age = ps->ParticleAges()[i];
      auto seen = lastAge.find(serial);
      if (seen != lastAge.end()) {
        EXPECT_GT(age, seen->second) << "particle " << serial << " changed its number";
      }
      lastAge[serial] = age;
      highest = std::max(highest, serial);
    }
  }
  EXPECT_GT(ps->FirstParticleSerial(), 0u);  // the first ones have died
  // Must be taken before Clear empties the ages. With first number 20 and 10 live particles it is
  // 30, and the highest number seen is 29.
  const std::uint64_t next = ps->FirstParticleSerial() + ps->ParticleAges().size();
  ps->Clear();
  EXPECT_EQ(ps->FirstParticleSerial(), next);  // cleared particles never give their numbers away
  EXPECT_EQ(highest + 1, next);
}

TEST_F(ParticleSystemTest, StopWithChildrenReachesEveryDescendant) {
  ParticleSystem* root = MakeSystem("Root");
  ParticleSystem* child = MakeSystem("Child", root->GetTransform());
  ParticleSystem* grandChild = MakeSystem("GrandChild", child->GetTransform());
  // Looping keeps the systems from ending by themselves, so when they stop it is the call to Stop
  // that did it.
  root->loop = child->loop = grandChild->loop = true;
  world.Step();

  root->Play(false);
  EXPECT_TRUE(root->IsPlaying(false));
  EXPECT_FALSE(child->IsPlaying(false));
  root->Stop(false);

  root->Play();
  EXPECT_TRUE(child->IsPlaying(false));
  EXPECT_TRUE(grandChild->IsPlaying(false));
  world.StepScaledSeconds(0.3);
  EXPECT_GT(grandChild->ParticleCount(), 0);

  // After an explicit Stop the system no longer counts as playing, even with particles in the air.
  // A cycle that runs out by itself counts as playing until its last particle dies.
  root->Stop(true, ParticleSystemStopBehavior::StopEmitting);
  EXPECT_FALSE(root->IsPlaying());
  EXPECT_TRUE(root->IsAlive()) << "particles in the air live out their lifetime";
  world.StepScaledSeconds(0.6);
  EXPECT_FALSE(root->IsAlive());

  root->Play();
  world.StepScaledSeconds(0.3);
  root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  // No step lies between Stop and this check, so the clearing has to happen within the call.
  EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleSystemTest, FrozenAtTimeScaleZeroUnlessUnscaled) {
  ParticleSystem* scaled = MakeSystem("Scaled");
  ParticleSystem* unscaled = MakeSystem("Unscaled");
  unscaled->useUnscaledTime = true;
  world.Step();
  scaled->Play();
  unscaled->Play();
  // Set after Play but before any step, so the scaled system's time must be exactly 0. The 5 s
  // that follow are well over the 1.5 s the unscaled one needs to finish.
  world.SetTimeScale(0.0f);
  world.StepSeconds(5.0);
  EXPECT_TRUE(scaled->IsPlaying());
  EXPECT_FLOAT_EQ(scaled->GetTime(), 0.0f);
  EXPECT_EQ(scaled->ParticleCount(), 0);
  EXPECT_FALSE(unscaled->IsAlive());

  world.SetTimeScale(1.0f);
  world.StepScaledSeconds(1.6);
  EXPECT_FALSE(scaled->IsPlaying());
}

TEST_F(ParticleSystemTest, DeactivatingStopsAndClearsPlayOnAwakeRestarts) {
  ParticleSystem* ps = MakeSystem("Pooled");
  ps->loop = true;
  ps->playOnAwake = true;  // set after the object woke, so it plays from its next activation
  world.Step();
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  world.StepScaledSeconds(0.2);
  ps->GetGameObject()->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  ps->GetGameObject()->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  // The 0.2 s played before would show here if activation resumed the old cycle and did not start
  // a new one.
  EXPECT_FLOAT_EQ(ps->GetTime(), 0.0f);
}

// A looping cycle of zero length could wrap around forever within one step, so reaching the
// expectations is itself part of the test. The burst of 100 has to stay within the limit of 3.
TEST_F(ParticleSystemTest, DegenerateSettingsNeverHang) {
  ParticleSystem* ps = MakeSystem("Degenerate");
  ps->loop = true;
  ps->duration = 0.0f;
  ps->startLifetime = -1.0f;
  ps->maxParticles = 3;
  ps->bursts = {{0.0f, 100}};
  world.Step();
  ps->Play();
  world.Step(3);
  EXPECT_LE(ps->ParticleCount(), 3);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST(MaterialTest, PropertiesAreSharedAndChecked) {
  auto material = std::make_shared<Material>("Glow");
  std::shared_ptr<Material> other = material;
  material->SetFloat("_MKGlowTexStrength", 3.0f);
  EXPECT_FLOAT_EQ(other->GetFloat("_MKGlowTexStrength"), 3.0f);
  EXPECT_FALSE(other->HasFloat("_Missing"));
  EXPECT_FLOAT_EQ(other->GetFloat("_Missing"), 0.0f);
  HeadlessWorld world;
  // NaN is refused and the earlier 3 stays; a stored NaN would fail the comparison, as it equals
  // nothing.
  material->SetFloat("_MKGlowTexStrength", std::nanf(""));
  EXPECT_FLOAT_EQ(other->GetFloat("_MKGlowTexStrength"), 3.0f);
}

}  // namespace
