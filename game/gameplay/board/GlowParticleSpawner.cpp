/*
 * Fades the glow strength of an effect's material in fixed time steps. Awake takes the material
 * from the particle system and remembers its strength, OnEnable puts that strength back for the
 * next use, and the coroutine lowers it until its time runs out or OnDisable stops it.
 */
#include "game/gameplay/board/GlowParticleSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"

namespace orvane {

namespace {
const std::string kGlowProperty(GlowParticleSpawner::kGlowStrengthProperty);
// Float steps of the fixed time leave a remainder of rounding noise; below this the fade is over.
constexpr float kRemainingTimeTolerance = 1e-4f;
}  // namespace

void GlowParticleSpawner::Awake() {
  if (engine::ParticleSystem* ps = GetSceneReferences()._particleSystem.Get()) _glowMaterial = ps->material;
  if (_glowMaterial) _initialGlowStrength = _glowMaterial->GetFloat(kGlowProperty);
}

void GlowParticleSpawner::OnEnable() {
  if (_glowMaterial) _glowMaterial->SetFloat(kGlowProperty, _initialGlowStrength);
}

void GlowParticleSpawner::OnDisable() { StopGlowCoroutine(); }

void GlowParticleSpawner::StartGlowCoroutine(float decreaseTime) {
  _glowCoroutine = StartCoroutine(GlowRoutine(decreaseTime));
}

void GlowParticleSpawner::DecreaseGlowInGivenTime(float decreaseTime) { StartGlowCoroutine(decreaseTime); }

void GlowParticleSpawner::StopGlowCoroutine() { StopCoroutine(_glowCoroutine); }

engine::Routine GlowParticleSpawner::GlowRoutine(float decreaseTime) {
  // Starts from the remembered strength, not the material's present one, so each fade runs the
  // same way.
  float strength = _initialGlowStrength;
  while (decreaseTime > kRemainingTimeTolerance) {
    co_await engine::WaitForFixedUpdate{};
    const float step = engine::Time::FixedDeltaTime();
    // Strength falls by one per second, so decreaseTime sets how long the fade lasts: from 3, half
    // a second at 60 steps a second ends near 2.5.
    strength = std::max(0.0f, strength - step);
    if (_glowMaterial) _glowMaterial->SetFloat(kGlowProperty, strength);
    decreaseTime -= step;
  }
  _glowCoroutine.Reset();
}

}  // namespace orvane
