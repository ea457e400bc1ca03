/*
 * Passes each static call on to the current engine's physics world and keeps no state here.
 * Queries, the layer-ignore getter and SyncTransforms accept a missing world through QueryWorld,
 * while gravity and the layer setter go through SettingsWorld, which yields null only without an
 * engine.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

GameObject* RaycastHit::GetGameObject() const {
  Collider* c = collider.Get();
  return c != nullptr ? c->GetGameObject() : nullptr;
}

namespace {
// Queries find nothing without an engine; settings create the world so they are not lost.
PhysicsWorld* QueryWorld() { return PhysicsWorld::FindCurrent(); }
// The engine is tested first because PhysicsWorld::Current returns a reference and so cannot
// report that there is none.
PhysicsWorld* SettingsWorld() { return Engine::Current() != nullptr ? &PhysicsWorld::Current() : nullptr; }
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
  // Without a world the reset inside PhysicsWorld::Raycast is not reached, and a reused hit would
  // keep its earlier result.
  hit = RaycastHit{};
  PhysicsWorld* w = QueryWorld();
  return w != nullptr && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask) {
  hit = RaycastHit{};
  PhysicsWorld* w = QueryWorld();
  return w != nullptr && w->SphereCast(origin, radius, direction, hit, maxDistance, layerMask);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask) {
  PhysicsWorld* w = QueryWorld();
  return w != nullptr ? w->OverlapSphere(center, radius, layerMask) : std::vector<Ref<Collider>>{};
}

Vec3 Physics::GetGravity() {
  // Unlike GetIgnoreLayerCollision, this getter can create the world; the fallback equals the
  // gravity a new world starts with.
  PhysicsWorld* w = SettingsWorld();
  return w != nullptr ? w->GetGravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& gravity) {
  if (PhysicsWorld* w = SettingsWorld()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* w = SettingsWorld()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = QueryWorld();
  // No world reads as not ignored, which matches a new world, where every layer collides with
  // every layer.
  return w != nullptr && w->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = QueryWorld()) w->SyncTransforms();
}

}  // namespace engine
