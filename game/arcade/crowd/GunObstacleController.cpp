/*
 * Times a gun's shots, spawns them from the object pool and keeps a list of those still out.
 * InitializeGun decides whether FireIfDue may do anything. Each shot is subscribed to when it is
 * spawned, and its return event takes it off the list again.
 */
#include "game/arcade/crowd/GunObstacleController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

bool GunObstacleController::InitializeGun(const char* gunName) {
  _gunProjectiles.clear();
  _gunUsable = CollidablePath::IsPositive(_gunProjectileFireIntervalTime);
  if (!_gunUsable) {
    engine::Debug::LogError(std::string(gunName) + ": the fire interval must be a positive number of seconds (got " +
                            std::to_string(_gunProjectileFireIntervalTime) + "); the gun stands still and never fires");
    return false;
  }
  // Both values are on the TimeSinceStart clock. With an interval of 1, a last shot at -1 makes
  // the gun due even at time 0, while 0 makes it due once the clock reaches 1.
  _lastFireTime = _gunProjectileFireOnStart ? -static_cast<double>(_gunProjectileFireIntervalTime) : 0.0;
  return true;
}

void GunObstacleController::FireIfDue() {
  if (!_gunUsable) return;
  const double now = engine::Time::TimeSinceStart();
  if (now - _lastFireTime < _gunProjectileFireIntervalTime) return;
  // Recorded before the checks below, so a missing fire point or a failed spawn waits a full
  // interval before the next try. A long frame gives one shot, not several to catch up.
  _lastFireTime = now;
  const engine::Transform* fire = _gunFireStartTransform.Get();
  if (fire == nullptr || _gunProjectilePrefab.empty()) return;
  engine::Vec3 position = fire->GetPosition() - fire->Right() * _gunFireOffsetMultiplier;
  position.z = 0.0f;
  engine::GameObject* go = engine::ObjectPool::Current().Spawn(_gunProjectilePrefab, position, fire->GetRotation());
  BaseProjectileController* projectile = go != nullptr ? go->GetComponent<BaseProjectileController>() : nullptr;
  if (projectile == nullptr) return;
  projectile->InitializeProjectile(kProjectileDestroyTime);
  projectile->OnProjectileReturned.Subscribe(this, &GunObstacleController::HandleProjectileReturned);
  _gunProjectiles.emplace_back(projectile);
}

void GunObstacleController::HandleProjectileReturned(BaseProjectileController* projectile) {
  // A pooled projectile can be spawned again, and a subscription left on it would keep reporting
  // to this gun.
  projectile->OnProjectileReturned.Unsubscribe(this, &GunObstacleController::HandleProjectileReturned);
  std::erase_if(_gunProjectiles, [projectile](const engine::Ref<BaseProjectileController>& ref) {
    return ref.Get() == nullptr || ref.Get() == projectile;
  });
}

void GunObstacleController::ClearAllGunProjectiles() {
  // Walks a copy, because a projectile that reports its return during this loop makes the handler
  // erase from _gunProjectiles.
  const std::vector<engine::Ref<BaseProjectileController>> live = _gunProjectiles;
  for (const auto& ref : live) {
    if (BaseProjectileController* projectile = ref.Get()) projectile->DestroyProjectile();
  }
  // Entries still listed here did not report back, so their subscriptions are dropped by hand.
  for (const auto& ref : _gunProjectiles) {
    if (BaseProjectileController* projectile = ref.Get())
      projectile->OnProjectileReturned.Unsubscribe(this, &GunObstacleController::HandleProjectileReturned);
  }
  _gunProjectiles.clear();
}

void GunObstacleController::OnDestroy() { ClearAllGunProjectiles(); }

}  // namespace orvane
