/*
 * Loads the gameplay board in a headless world, waits until the pool has finished warming up, then
 * spawns effects and moves the clock by exact amounts to see when they play, fade and return. The
 * pool's created, spawned and despawned counts are the main evidence, so warm-up has to be over
 * before a test reads them. Effects go back on scaled time, through a return timer that a new play
 * restarts and a stop cuts short. The last tests leave the pool and check the glow fade, the
 * animation triggers and the mesh rotation on objects they build themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/pool/ObjectPool.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/board/GameplayEffectPrefabs.h"
#include "game/gameplay/board/GlowParticleSpawner.h"
#include "game/gameplay/board/MeshRotater.h"
#include "game/gameplay/board/ParticleSpawner.h"
#include "game/gameplay/board/TriggerParticle.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "testing/HeadlessWorld.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Vec3;

const std::string kMerge(GameplayEffectPrefabs::kMergeParticle);
const std::string kGreen(GameplayEffectPrefabs::kGreenExplodeParticle);

// The gameplay board with its pools warmed, as a level finds it.
class ParticleSpawnerTest : public ::testing::Test {
 protected:
  static testing_support::WorldOptions Options() { return testing_support::BoardWorldOptions(); }
  void SetUp() override {
    board = testing_support::LoadGameplayScene(world);
    // Instances are still being created while warm-up runs, so stopping earlier would make the
    // counts below depend on the frame reached.
    world.StepUntil([this] { return !board.PoolController->IsWarmingUp(); });
  }
  // A fatal assertion cannot be used in a function that returns a value, so a failed spawn is
  // recorded here and comes back as null; callers assert on the result before using it.
  GlowParticleSpawner* SpawnMerge() {
    GameObject* go = ObjectPool::Current().Spawn(kMerge, Vec3(0, 5, 12), engine::Quat(1, 0, 0, 0));
    EXPECT_NE(go, nullptr);
    return go != nullptr ? go->GetComponent<GlowParticleSpawner>() : nullptr;
  }
  // Declared before `board` because members are built in order and destroyed in reverse: the world
  // exists before the scene is loaded into it and outlives the scene's references.
  testing_support::HeadlessWorld world{Options()};
  GameplayScene board;
};

TEST_F(ParticleSpawnerTest, WarmUpLeavesEveryEffectReadyAndOutOfSight) {
  ObjectPool& pool = ObjectPool::Current();
  const auto& all = board.PoolController->GetSceneReferences();
  struct Expect {
    const std::string& name;
    int count;
  };
  for (const Expect& e :
       {Expect{all._greenExplodeParticle, 20}, Expect{all._bloodParticle, 20}, Expect{all._mergeParticle, 5},
        Expect{all._confettiParticleFinish, 2}, Expect{all._collectGoldItemPiggyBank, 5}}) {
    EXPECT_EQ(pool.DespawnedCount(e.name), e.count) << e.name;
    EXPECT_EQ(pool.SpawnedCount(e.name), 0) << e.name;
  }
  EXPECT_EQ(GameplayPoolController::ActiveLaserCount, 0);
  // The loop passes by finding nothing: one spawner still active in the scene is already a
  // failure, reported by name.
  for (ParticleSpawner* s : engine::Engine::Instance().FindObjectsOfType<ParticleSpawner>(false)) {
    ADD_FAILURE() << "visible after the warm-up: " << s->GetGameObject()->GetName();
  }

  // Twenty spawns use up the twenty warmed explosions without returning one in between, so a
  // created count still at 20 proves that they all came from the warmed stock.
  for (int i = 0; i < 20; ++i) ASSERT_NE(pool.Spawn(kGreen, Vec3(0), engine::Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(pool.CreatedCount(kGreen), 20) << "the first 20 explosions take no new instance";
}

// The effects are built once: the next level's scene takes the same instances back, an effect
// still playing when a level ends goes out of sight with the scene, and a scene between levels
// builds its own as it always did.
TEST_F(ParticleSpawnerTest, TheNextLevelTakesTheSameEffectsBackAndOtherScenesBuildTheirOwn) {
  ObjectPool& pool = ObjectPool::Current();
  const std::string confetti(GameplayEffectPrefabs::kConfettiParticleFinish);
  // Created counts keep growing over the pool's life, so the later checks compare against these
  // values to tell a reused instance from a new one.
  const int greenBuilt = pool.CreatedCount(kGreen);
  const int mergeBuilt = pool.CreatedCount(kMerge);
  ASSERT_EQ(greenBuilt, 20);

  // The level ends with a confetti playing and an explosion given to a parent of the scene.
  GameObject* playing = pool.Spawn(confetti, Vec3(0, 5, 12), engine::Quat(1, 0, 0, 0));
  ASSERT_NE(playing, nullptr);
  // Three seconds is less than the five stepped between the levels, so this return falls due while
  // the effect is being kept.
  playing->GetComponent<ParticleSpawner>()->PlayParticle(3.0f);
  // The reference reads null once its object is destroyed, which lets the test tell "hidden but
  // alive" from "gone" after the scene change; a raw pointer could not be checked that way.
  engine::Ref<GameObject> kept(playing);
  GameObject* holder = GameObject::Create("SceneHolder");
  // Parenting the explosion to an object of the scene ties its life to that scene, unlike the
  // confetti, which has no parent.
  engine::Ref<GameObject> parented(pool.Spawn(kGreen, Vec3(0), engine::Quat(1, 0, 0, 0), holder->GetTransform()));
  ASSERT_NE(parented.Get(), nullptr);

  world.LoadScene("BetweenLevels", [](const engine::Scene&) {});
  ASSERT_NE(kept.Get(), nullptr) << "kept for the next level";
  EXPECT_FALSE(kept->ActiveInHierarchy()) << "gone from sight with the scene";
  EXPECT_EQ(parented.Get(), nullptr) << "it went with its parent's scene";
  // The instance is alive yet counted neither as spawned nor as despawned, so a spawn in this
  // scene cannot pick it up.
  EXPECT_EQ(pool.DespawnedCount(confetti) + pool.SpawnedCount(confetti), 0) << "not offered to other scenes";
  GameObject* ownMerge = pool.Spawn(kMerge, Vec3(0), engine::Quat(1, 0, 0, 0));
  ASSERT_NE(ownMerge, nullptr);
  EXPECT_EQ(pool.CreatedCount(kMerge), mergeBuilt + 1) << "this scene builds its own";
  // The new instance belongs to the scene in between rather than to the persistent one, so it is
  // not among those kept for the next level.
  EXPECT_NE(ownMerge->SceneHandle(), engine::SceneManager::kPersistentSceneHandle);
  world.StepScaledSeconds(5.0);  // the kept confetti's return time passes while it is kept

  board = testing_support::LoadGameplayScene(world);
  world.StepUntil([this] { return !board.PoolController->IsWarmingUp(); });
  // 20 were built at first and one was lost with its parent, so one replacement brings the total
  // to 21 while 20 stand ready.
  EXPECT_EQ(pool.CreatedCount(kGreen), greenBuilt + 1) << "only the one that went with its parent is built again";
  EXPECT_EQ(pool.CreatedCount(kMerge), mergeBuilt + 1);
  EXPECT_EQ(pool.CreatedCount(confetti), 2);
  for (const std::string& name : {kGreen, kMerge, confetti}) {
    // Back to the warmed stock: 5 merges, 20 explosions and 2 confettis. The extra merge built in
    // between raises the created count but not this one.
    EXPECT_EQ(pool.DespawnedCount(name), name == kMerge ? 5 : name == kGreen ? 20 : 2) << name;
    EXPECT_EQ(pool.SpawnedCount(name), 0) << name;
  }
  for (ParticleSpawner* s : engine::Engine::Instance().FindObjectsOfType<ParticleSpawner>(false)) {
    ADD_FAILURE() << "visible after the warm-up: " << s->GetGameObject()->GetName();
  }
  // The kept confetti is handed out again and plays as a new one.
  bool reused = false;
  // Two spawns empty the confetti stock of two, so the kept instance must be one of them whatever
  // order the pool uses.
  for (int i = 0; i < 2; ++i) {
    GameObject* go = pool.Spawn(confetti, Vec3(0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    reused = reused || go == kept.Get();
    go->GetComponent<ParticleSpawner>()->PlayParticle(1.0f);
    EXPECT_TRUE(go->ActiveInHierarchy());
  }
  EXPECT_TRUE(reused);
  world.StepScaledSeconds(1.1);
  EXPECT_EQ(pool.SpawnedCount(confetti), 0) << "back in the pool when played out";
}

TEST_F(ParticleSpawnerTest, PlayingAgainRestartsTheReturnTimer) {
  GlowParticleSpawner* effect = SpawnMerge();
  ASSERT_NE(effect, nullptr);
  GameObject* go = effect->GetGameObject();
  effect->PlayParticle(2.0f);
  EXPECT_TRUE(effect->GetSceneReferences()._particleSystem->IsPlaying());
  world.StepScaledSeconds(1.0);
  // The first call would end at 2 s and this one, made at 1 s, ends at 3 s. Still active at 2.9 s
  // means the old timer was dropped; gone at 3.05 s means the new one ran.
  effect->PlayParticle(2.0f);
  world.StepScaledSeconds(1.9);
  EXPECT_TRUE(go->ActiveSelf()) << "2.9 s after the first call";
  world.StepScaledSeconds(0.15);
  EXPECT_FALSE(go->ActiveSelf()) << "3 s after the first call it is back in the pool";
  EXPECT_FALSE(ObjectPool::Current().IsSpawned(go));
  EXPECT_FALSE(effect->IsDespawnPending());
}

TEST_F(ParticleSpawnerTest, StopParticleActsOnlyWhileAReturnIsPending) {
  GlowParticleSpawner* effect = SpawnMerge();
  ASSERT_NE(effect, nullptr);
  GameObject* go = effect->GetGameObject();

  // Five seconds is far longer than the single step that follows, so the return seen below can
  // only come from the stop.
  effect->PlayParticle(5.0f);
  world.Step();
  effect->StopParticle();
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FALSE(ObjectPool::Current().IsSpawned(go));

  // Its timer ran out and the pool handed it out again: a late stop must not take it back.
  effect = SpawnMerge();
  // The rest of the test needs the pool to hand out the instance returned last, since the late
  // stop must reach an object that is in use again.
  ASSERT_EQ(effect->GetGameObject(), go);
  effect->PlayParticle(0.5f);
  world.StepScaledSeconds(0.6);
  ASSERT_FALSE(go->ActiveSelf());
  GameObject* reused = ObjectPool::Current().Spawn(kMerge, Vec3(0), engine::Quat(1, 0, 0, 0));
  ASSERT_EQ(reused, go);
  // Nothing has been played since the respawn, so no return is pending and the stop has to leave
  // the new user's effect alone.
  effect->StopParticle();
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_TRUE(ObjectPool::Current().IsSpawned(go));
}

TEST_F(ParticleSpawnerTest, AtTimeScaleZeroNothingIsReturnedAndNoGlowFades) {
  GlowParticleSpawner* effect = SpawnMerge();
  ASSERT_NE(effect, nullptr);
  const float initial = effect->GetInitialGlowStrength();
  effect->PlayParticle(1.4f);
  effect->StartGlowCoroutine(1.0f);
  world.SetTimeScale(0.0f);
  // Ten real seconds is well past the 1.4 s return, but at scale zero no game time passes, so
  // neither timer nor fade may advance.
  world.StepSeconds(10.0);
  EXPECT_TRUE(effect->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(effect->GetSceneReferences()._particleSystem->IsPlaying());
  EXPECT_FLOAT_EQ(effect->GetGlowMaterial()->GetFloat("_MKGlowTexStrength"), initial);
  world.SetTimeScale(1.0f);
  // The return still has its full 1.4 s to run when time resumes, and 1.5 s is just enough to see
  // it happen.
  world.StepScaledSeconds(1.5);
  EXPECT_FALSE(effect->GetGameObject()->ActiveSelf());
}

// One fade: the starting strength, how many seconds it falls, and the strength left, which is the
// larger of zero and `initial - decreaseTime`. For example 3 over 1 s leaves 2, while 0.5 over 2 s
// stops at 0.
struct GlowCase {
  float initial;
  float decreaseTime;
  float expected;
};

// The base is a plain fixture without parameters, so the parameter interface is added here to let
// TEST_P run on the same warmed board.
class GlowFadeTest : public ParticleSpawnerTest, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(GlowFadeTest, FallsOneUnitPerSecondNeverBelowZero) {
  const GlowCase c = GetParam();
  GlowParticleSpawner* effect = SpawnMerge();
  ASSERT_NE(effect, nullptr);
  auto material = effect->GetGlowMaterial();
  // A template whose material starts at `initial`: the value is read when the effect is created.
  material->SetFloat("_MKGlowTexStrength", c.initial);
  GameObject* fresh = nullptr;
  // The glow component is added before its particle system and material are in place, so the whole
  // object is built in one batch; the assertion after EndBatch expects the starting strength to
  // come from the finished object.
  engine::Engine::Instance().BeginBatch();
  fresh = GameObject::Create("Glow");
  auto* glow = fresh->AddComponent<GlowParticleSpawner>();
  auto* system = fresh->AddComponent<engine::ParticleSystem>();
  // The object shares the material pointer with the test, which is why the fade can be read
  // straight from `material` below.
  system->material = material;
  glow->SetSceneReferences({system});
  engine::Engine::Instance().EndBatch();
  ASSERT_FLOAT_EQ(glow->GetInitialGlowStrength(), c.initial);

  glow->DecreaseGlowInGivenTime(c.decreaseTime);
  // The extra second lets the fade finish, and also shows that a time of zero leaves the strength
  // at 3 rather than starting a fall.
  world.StepScaledSeconds(c.decreaseTime + 1.0);
  EXPECT_FALSE(glow->IsGlowFading());
  EXPECT_NEAR(material->GetFloat("_MKGlowTexStrength"), c.expected, 1e-4f);

  // Switching the effect on again restores the strength it was created with.
  fresh->SetActive(false);
  fresh->SetActive(true);
  // In the first case the material stands at 2 before the switch and must be back at 3 after it.
  EXPECT_FLOAT_EQ(material->GetFloat("_MKGlowTexStrength"), c.initial);
}

INSTANTIATE_TEST_SUITE_P(Strengths, GlowFadeTest,
                         ::testing::Values(GlowCase{3.0f, 1.0f, 2.0f}, GlowCase{3.0f, 5.0f, 0.0f},
                                           GlowCase{3.0f, 0.0f, 3.0f}, GlowCase{0.5f, 2.0f, 0.0f}));

TEST_F(ParticleSpawnerTest, DeactivatingStopsTheGlowFade) {
  GlowParticleSpawner* effect = SpawnMerge();
  ASSERT_NE(effect, nullptr);
  effect->StartGlowCoroutine(2.0f);
  world.StepScaledSeconds(0.5);
  EXPECT_TRUE(effect->IsGlowFading());
  // Half a second into the fade it is still running, so it is the despawn that has to end it.
  ObjectPool::Current().Despawn(effect->GetGameObject());
  EXPECT_FALSE(effect->IsGlowFading());
}

TEST_F(ParticleSpawnerTest, TriggersPlayTheirOwnSystemAndSkipUnsetOnes) {
  GameObject* go = GameObject::Create("Animated");
  auto* trigger = go->AddComponent<TriggerParticle>();
  auto* first = GameObject::Create("First", go->GetTransform())->AddComponent<engine::ParticleSystem>();
  auto* third = GameObject::Create("Third", go->GetTransform())->AddComponent<engine::ParticleSystem>();
  // The second system is left null on purpose: its trigger must do nothing, and must not start a
  // neighbour instead.
  trigger->SetSceneReferences({._particleSystem1 = first, ._particleSystem3 = third});
  trigger->TriggerParticleSystem2();
  trigger->TriggerParticleSystem3();
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(third->IsPlaying());
  trigger->TriggerParticleSystem1();
  EXPECT_TRUE(first->IsPlaying());
}

TEST_F(ParticleSpawnerTest, MeshRotaterTurnsAboutItsOwnVerticalAxisInScaledTime) {
  GameObject* go = GameObject::Create("Mesh");
  // The tilt separates the object's up axis from the world's. Turning about the world's would give
  // an axis with y near cos 30 = 0.87 in the comparison below, outside the tolerance.
  go->GetTransform()->SetEulerAngles({30, 0, 0});
  auto* rotater = go->AddComponent<MeshRotater>();
  EXPECT_FALSE(rotater->IsRotating());
  EXPECT_FLOAT_EQ(rotater->GetRotationSpeed(), -27.7f);

  rotater->SetRotationSpeed(90.0f);
  rotater->StartMeshRotate();
  world.Step();  // Start
  const engine::Quat before = go->GetTransform()->GetRotation();
  world.StepScaledSeconds(1.0);
  // The inverse on the left expresses the turn in the object's own frame, where its up axis is (0,
  // 1, 0).
  const engine::Quat turned = glm::inverse(before) * go->GetTransform()->GetRotation();
  // 90 degrees per second for one second; two degrees of slack cover the frame step.
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 2.0f);
  const Vec3 axis = glm::axis(turned);
  EXPECT_NEAR(axis.y, 1.0f, 1e-3f) << "the turn is about the object's own up axis";

  world.SetTimeScale(0.0f);
  const engine::Quat frozen = go->GetTransform()->GetRotation();
  world.StepSeconds(1.0);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(frozen, go->GetTransform()->GetRotation())), 1.0f, 1e-6f);
  world.SetTimeScale(1.0f);

  rotater->StopMeshRotate();
  rotater->ResetRotationSpeed();
  EXPECT_FLOAT_EQ(rotater->GetRotationSpeed(), -27.7f);
}

}  // namespace
}  // namespace orvane
