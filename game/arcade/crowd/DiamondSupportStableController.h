#pragma once
#include <string>

#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// A diamond support that stays where it is built; a member touching it takes it: confetti plays
// there for 2.5 s (when enabled), then its object is deactivated.
class DiamondSupportStableController : public BaseCollidableController {
 public:
  static constexpr float kConfettiSeconds = 2.5f;

  bool _isParticleEnabled = true;
  std::string _confettiParticleSpawnerPrefab;  // pooled template of the confetti

  void OnHitPlayerWithTriggerEnter(engine::Collider* other) override;
};

}  // namespace orvane
