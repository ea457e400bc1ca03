#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace orvane {

// Lets an animation start particle systems: each trigger, bound to an animation event, plays the
// system of the same number (with its children). An unset system is skipped.
class TriggerParticle : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ParticleSystem1;
  engine::Ref<engine::ParticleSystem> ParticleSystem2;
  engine::Ref<engine::ParticleSystem> ParticleSystem3;
  engine::Ref<engine::ParticleSystem> ParticleSystem4;
  engine::Ref<engine::ParticleSystem> ParticleSystem5;

  void TriggerParticleSystem1() { Play(ParticleSystem1); }
  void TriggerParticleSystem2() { Play(ParticleSystem2); }
  void TriggerParticleSystem3() { Play(ParticleSystem3); }
  void TriggerParticleSystem4() { Play(ParticleSystem4); }
  void TriggerParticleSystem5() { Play(ParticleSystem5); }

 private:
  static void Play(const engine::Ref<engine::ParticleSystem>& particleSystem) {
    if (engine::ParticleSystem* ps = particleSystem.Get()) ps->Play(true);
  }
};

}  // namespace orvane
