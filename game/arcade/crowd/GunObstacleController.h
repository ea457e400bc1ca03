#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/arcade/crowd/BaseCollidableController.h"
#include "game/arcade/crowd/BaseProjectileController.h"

namespace orvane {

// What the course's two guns share: firing pooled projectiles at a fixed interval from the fire
// point, and the list of the gun's live projectiles. A projectile leaves the list when it goes back
// to the pool, so clearing one gun never touches a projectile the pool has since handed to another.
// A gun whose interval is not a positive number is refused when it is prepared (logged): it never
// fires and stands still.
class GunObstacleController : public BaseCollidableController {
 public:
  static constexpr float kProjectileDestroyTime = 5.0f;

  engine::Ref<engine::Transform> _gunFireStartTransform;
  std::string _gunProjectilePrefab;
  bool _gunProjectileFireOnStart = true;
  float _gunProjectileFireIntervalTime = 1.0f;
  float _gunFireOffsetMultiplier = 0.35f;

  // Returns every live projectile of the gun to the pool.
  void ClearAllGunProjectiles();
  void OnDestroy() override;

  const std::vector<engine::Ref<BaseProjectileController>>& GunProjectiles() const { return _gunProjectiles; }
  // False for a gun refused when it was prepared.
  bool IsGunUsable() const { return _gunUsable; }

 protected:
  // Makes the empty list and the first fire time; false (logged) for a bad interval.
  bool InitializeGun(const char* gunName);
  // Fires when the interval has passed (run each frame before moving).
  void FireIfDue();

 private:
  void HandleProjectileReturned(BaseProjectileController* projectile);

  std::vector<engine::Ref<BaseProjectileController>> _gunProjectiles;
  double _lastFireTime = 0.0;
  bool _gunUsable = false;
};

}  // namespace orvane
