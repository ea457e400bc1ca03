#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"

namespace orvane {

// Sits on a pooled effect template: plays the effect and returns the object to the object pool
// after a given time of scaled time (so a paused game keeps it on screen). Playing it again before
// it has gone back restarts the effect and the timer.
class ParticleSpawner : public engine::Component {
 public:
  // The effect, set by the template.
  struct SceneReferences {
    engine::Ref<engine::ParticleSystem> _particleSystem;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Plays the effect with its children and returns the object to the pool `destroyTime` seconds
  // from now, replacing a return still pending.
  void PlayParticle(float destroyTime);
  // Returns the object to the pool at once, but only while a return is pending.
  void StopParticle();
  // Schedules the return without playing / cancels a pending return.
  void StartDespawnCoroutine(float destroyTime);
  void StopDespawnCoroutine();

  bool IsDespawnPending() const { return _despawnCoroutine.IsRunning(); }

 private:
  engine::Routine DespawnRoutine(float destroyTime);
  void Despawn();

  SceneReferences _sceneReferences;
  engine::Coroutine _despawnCoroutine;
};

}  // namespace orvane
