/*
 * Registers a builder for each pooled effect under its prefab name. RegisterEffect makes the
 * material once and hands it to the builder, which puts the burst, its child trail and the spawner
 * on the object it is given. The glow flag picks the kind of spawner.
 */
#include "game/gameplay/board/GameplayEffectPrefabs.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "game/gameplay/board/GlowParticleSpawner.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {
namespace {

using engine::GameObject;

// One pooled effect: a burst with a trail of sparks; the glowing ones fade their shared material.
void RegisterEffect(std::string_view name, float duration, int burst, bool glow) {
  const std::string prefab(name);
  // Made outside the builder and captured by value, so it lives as long as the builder does and
  // the instances built from it share one material: a fade on one shows on the others.
  auto material = std::make_shared<engine::Material>(prefab);
  // A glow spawner takes this value as the strength its fade starts from.
  material->SetFloat(std::string(GlowParticleSpawner::kGlowStrengthProperty), 3.0f);
  engine::Resources::RegisterPrefab(prefab, [duration, burst, glow, material](GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->duration = duration;
    ps->startLifetime = duration;
    ps->rateOverTime = 0.0f;
    // With the rate at zero, this burst at time 0 is all the root system emits.
    ps->bursts = {{0.0f, burst}};
    ps->material = material;
    GameObject* sparks = GameObject::Create("Sparks", root.GetTransform());
    auto* trail = sparks->AddComponent<engine::ParticleSystem>();
    // Half the duration and half the lifetime add up to the burst's own lifetime, 0.4 + 0.4 for an
    // effect of 0.8 seconds.
    trail->duration = duration * 0.5f;
    trail->startLifetime = duration * 0.5f;
    trail->rateOverTime = 20.0f;
    trail->material = material;
    ParticleSpawner* spawner = glow ? root.AddComponent<GlowParticleSpawner>() : root.AddComponent<ParticleSpawner>();
    // Only the root's system is handed over; the sparks hang below it as a child.
    spawner->SetSceneReferences({ps});
  });
}

}  // namespace

void GameplayEffectPrefabs::Register() {
  RegisterEffect(kGreenExplodeParticle, 0.8f, 12, false);
  RegisterEffect(kPurpleExplodeParticle, 0.8f, 12, false);
  RegisterEffect(kRedExplodeParticle, 0.8f, 12, false);
  RegisterEffect(kBloodParticle, 0.8f, 12, false);
  RegisterEffect(kMergeParticle, 1.4f, 16, true);
  RegisterEffect(kConfettiParticleFinish, 3.0f, 60, false);
  RegisterEffect(kConfettiParticleDiamond, 2.0f, 30, false);
  RegisterEffect(kLaserEffectParticle, 0.5f, 4, true);
  RegisterEffect(kHammerHitParticle, 0.6f, 10, false);
  RegisterEffect(kCollectGoldItemMenu, 1.0f, 8, true);
  RegisterEffect(kCollectGoldItemStore, 1.0f, 8, true);
  RegisterEffect(kCollectGoldItemPiggyBank, 1.0f, 8, true);
  RegisterEffect(kExtraTimePowerUpParticle, 1.0f, 14, true);
}

}  // namespace orvane
