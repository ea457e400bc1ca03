#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/particles/Material.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {

// A pooled effect whose glow fades: the glow strength of its material falls by one unit per
// second of game time (counted in physics steps, so it stands still while the game is paused),
// never below 0. Each time the effect is switched on its material gets back the strength it had
// when the effect was created. The glow material is the effect's own particle material, taken when
// the effect wakes (none: nothing glows); it is shared by every object that uses it.
class GlowParticleSpawner : public ParticleSpawner {
 public:
  static constexpr std::string_view kGlowStrengthProperty = "_MKGlowTexStrength";

  const std::shared_ptr<engine::Material>& GetGlowMaterial() const { return _glowMaterial; }
  float GetInitialGlowStrength() const { return _initialGlowStrength; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Fades the glow for `decreaseTime` seconds, starting from the initial strength. A fade already
  // running is not stopped.
  void StartGlowCoroutine(float decreaseTime);
  void DecreaseGlowInGivenTime(float decreaseTime);
  void StopGlowCoroutine();
  bool IsGlowFading() const { return _glowCoroutine.IsRunning(); }

 private:
  engine::Routine GlowRoutine(float decreaseTime);

  std::shared_ptr<engine::Material> _glowMaterial;
  float _initialGlowStrength = 0.0f;
  engine::Coroutine _glowCoroutine;
};

}  // namespace orvane
