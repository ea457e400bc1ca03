#pragma once
#include "game/arcade/crowd/BaseProjectileController.h"

namespace orvane {

// The shot of the course's guns.
class GunProjectileController : public BaseProjectileController {
 public:
  ProjectileTypes ProjectileType() const override { return ProjectileTypes::Laser; }
};

}  // namespace orvane
