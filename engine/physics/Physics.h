#pragma once
#include <limits>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// What a ray or a sweep met first.
struct RaycastHit {
  Vec3 point{0};       // where the ray (or the swept sphere's surface) touched the collider
  Vec3 normal{0};      // the collider's surface normal there
  float distance = 0;  // how far the ray's origin (or the sphere's centre) travelled
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // null for a static collider
  // The collider's object; null when there was no hit.
  GameObject* GetGameObject() const;
};

// Layers as bits of a mask: bit n stands for layer n.
constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

// Queries and settings of the current engine's physics world (see PhysicsWorld). Queries see every
// enabled collider (triggers included) as of the last physics step, together with what changed
// since through the physics components (colliders switched on or off, settings, velocities) and
// the layers their objects have now; transforms moved by game code since then are seen after the
// next step or SyncTransforms(). Without a running engine every query finds nothing.
class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The first collider on the layers of `layerMask` that the ray from `origin` along `direction`
  // meets within `maxDistance`. A zero direction or a negative distance finds nothing.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);
  // The first collider that a sphere of `radius` meets when it is moved from `origin` along
  // `direction` for up to `maxDistance`. Colliders the sphere already overlaps at the start may
  // be missed.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kAllLayers);
  // Every collider that touches or overlaps the sphere, each once, in the order they were enabled.
  static std::vector<Ref<Collider>> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers);

  static Vec3 GetGravity();
  static void SetGravity(const Vec3& gravity);
  // Whether bodies on the two layers pass through each other (queries are not affected).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Applies transform changes made by game code to the bodies now rather than at the next step.
  static void SyncTransforms();
};

}  // namespace engine
