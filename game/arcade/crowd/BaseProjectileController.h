#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/BaseCollidableController.h"
#include "game/arcade/crowd/ProjectileTypes.h"

namespace orvane {

// A pooled projectile. It lives from InitializeProjectile until its despawn timer ends or it meets
// a blocker; meanwhile it flies along its right axis and tests a box the size of its sprite against
// the blocker layer each frame. It goes back to the object pool either way (raising
// OnProjectileReturned, so a gun keeps only its live projectiles); without a running timer it
// stands still and ignores blockers.
class BaseProjectileController : public BaseCollidableController {
 public:
  struct SceneReferences {
    engine::Ref<engine::SpriteRenderer> _projectileSpriteRenderer;  // its pose and scale are the hit box
    engine::Ref<engine::Transform> _projectileHeadTransform;        // the tip
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr float kHitParticleSeconds = 2.0f;

  std::string _projectileHitParticle;  // pooled template of the hit effect
  float _moveSpeed = 8.0f;             // units per second along the right axis
  int _projectileBlockerLayerMask = 0x10000;

  // Raised when the projectile has gone back to the pool (timer or blocker).
  engine::Event<BaseProjectileController*> OnProjectileReturned;

  virtual ProjectileTypes ProjectileType() const = 0;
  // One frame of flight: moves, then looks for a blocker.
  virtual void MoveProjectile();
  // Stops a running despawn timer and starts one of `destroyTime` scaled seconds.
  virtual void InitializeProjectile(float destroyTime);
  // Back to the pool at once, but only while the timer runs.
  virtual void DestroyProjectile();
  virtual void ShowProjectileHitParticle(const engine::Vec3& projectileHitPosition,
                                         const engine::Vec3& projectileHitDirection);
  // Starts the despawn timer without stopping a running one / stops it.
  void StartDespawnCoroutine(float destroyTime);
  void StopDespawnCoroutine();

  bool IsDespawnPending() const { return _despawnCoroutine.IsRunning(); }

  void Update() override;

 private:
  engine::Routine DespawnRoutine(float destroyTime);
  void ReturnToPool();

  SceneReferences _sceneReferences;
  engine::Coroutine _despawnCoroutine;
  std::vector<engine::Collider2D*> _overlaps;
};

}  // namespace orvane
