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
    engine::Ref<engine::ParticleSystem> _particleSystem1;
    engine::Ref<engine::ParticleSystem> _particleSystem2;
    engine::Ref<engine::ParticleSystem> _particleSystem3;
    engine::Ref<engine::ParticleSystem> _particleSystem4;
    engine::Ref<engine::ParticleSystem> _particleSystem5;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void TriggerParticleSystem1() { Play(_sceneReferences._particleSystem1); }
  void TriggerParticleSystem2() { Play(_sceneReferences._particleSystem2); }
  void TriggerParticleSystem3() { Play(_sceneReferences._particleSystem3); }
  void TriggerParticleSystem4() { Play(_sceneReferences._particleSystem4); }
  void TriggerParticleSystem5() { Play(_sceneReferences._particleSystem5); }

 private:
  static void Play(const engine::Ref<engine::ParticleSystem>& particleSystem) {
    if (engine::ParticleSystem* ps = particleSystem.Get()) ps->Play(true);
  }

  SceneReferences _sceneReferences;
};

}  // namespace orvane
