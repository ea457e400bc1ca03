#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace orvane {

// Lets an animation start particle systems: each trigger, bound to an animation event, plays the
// system of the same number (with its children). An unset system is skipped.
class TriggerParticle : public engine::Component {
 public:
  // The five systems, set by the scene.
  struct SceneReferences {
    engine::Ref<engine::ParticleSystem> ParticleSystem1;
    engine::Ref<engine::ParticleSystem> ParticleSystem2;
    engine::Ref<engine::ParticleSystem> ParticleSystem3;
    engine::Ref<engine::ParticleSystem> ParticleSystem4;
    engine::Ref<engine::ParticleSystem> ParticleSystem5;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void TriggerParticleSystem1() { Play(_sceneReferences.ParticleSystem1); }
  void TriggerParticleSystem2() { Play(_sceneReferences.ParticleSystem2); }
  void TriggerParticleSystem3() { Play(_sceneReferences.ParticleSystem3); }
  void TriggerParticleSystem4() { Play(_sceneReferences.ParticleSystem4); }
  void TriggerParticleSystem5() { Play(_sceneReferences.ParticleSystem5); }

 private:
  static void Play(const engine::Ref<engine::ParticleSystem>& particleSystem) {
    if (engine::ParticleSystem* ps = particleSystem.Get()) ps->Play(true);
  }

  SceneReferences _sceneReferences;
};

}  // namespace orvane
