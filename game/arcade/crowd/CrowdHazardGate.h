#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

namespace orvane {

// Which of the course's hazards a gate entry builds.
enum class CrowdHazardKind : std::uint8_t {
  GunCircle,
  GunStraight,
  Laser,
  SawCircle,
  SawStraight,
  Shredder,
  Spike,
  DiamondCircle,
  DiamondStraight,
  DiamondStable,
  Blocker,
};

// One hazard of a gate, in the gate's x/y plane (the gate stands at z = 0 of the course, where
// all hazard motion is). Which fields count depends on the kind:
//   straight movers (guns, laser, saw, diamond): `from` → `to`, each leg `totalTime` s (the gun's
//   and the laser's stand still when it is 0); circles: `centre`, `radius`, one turn `totalTime` s;
//   both start `startTime` s into their cycle; the shredder's jaws meet at `to`, the main one
//   starting at `from`; the spike stands at `from` and revolves about `centre`; the stable diamond
//   and the blocker stand at `from`.
struct CrowdHazard {
  CrowdHazardKind kind = CrowdHazardKind::SawCircle;
  engine::Vec2 from{0};
  engine::Vec2 to{0};
  engine::Vec2 centre{0};
  float radius = 1.0f;
  float totalTime = 2.0f;
  float startTime = 0.0f;
  float rotateSpeed = 0.0f;  // degrees a second (saws, straight gun, laser)
  float aim = 0.0f;          // degrees about z of a gun's barrel or a laser's emitter; 0 is +x
  float fireInterval = 1.0f;
  bool fireOnStart = true;
  float projectileSpeed = 8.0f;
  float laserMaxDistance = 10.0f;
  float tensionTime = 1.0f;
  float releaseTime = 1.0f;
  bool releaseFirst = true;
  float revolveSpeed = 90.0f;
  float revolveStartAngle = 0.0f;
  engine::Vec2 size{1.0f, 1.0f};  // the blocker's
};

// The gate of moving hazards across the crowd course: saws, shredders, a spike, guns and lasers
// with their blockers, and three diamond supports in the opening the crowd runs through (between
// x = -kOpeningHalfWidth and +kOpeningHalfWidth nothing that kills reaches below head height). The
// hazards' bodies carry the tag "Car", so a member touching one dies as by a car; the supports'
// the tag "Diamond", so the crowd reports them as diamonds.
struct CrowdHazardGate {
  static constexpr float kZ = 0.0f;
  static constexpr float kOpeningHalfWidth = 2.3f;
  static constexpr const char* kGunProjectilePrefab = "Arcade/Crowd/GunProjectile";
  static constexpr const char* kHitParticlePrefab = "Arcade/Crowd/HazardHitParticle";
  static constexpr const char* kConfettiPrefab = "Arcade/Crowd/SupportConfetti";

  std::vector<CrowdHazard> hazards;

  // The gate every course of the crowd runner carries.
  static const CrowdHazardGate& Shipped();
};

// The projectile, hit effect and confetti templates. The crowd runner's content registers them.
void RegisterCrowdHazardContent();

// Builds the gate under `parent` ("HazardGate", at z = 0) in one batch, so each hazard prepares
// itself once it is whole. Values a hazard needs positive (a circle's turn time, a gun's interval,
// a shredder's times) are refused by the hazard as it prepares itself: a line is logged and that
// hazard stands still.
engine::GameObject* BuildCrowdHazardGate(const CrowdHazardGate& gate, engine::Transform* parent);
// One hazard under `parent` (not batched: call inside a batch, as BuildCrowdHazardGate does).
engine::GameObject* BuildCrowdHazard(const CrowdHazard& hazard, engine::Transform* parent);

}  // namespace orvane
