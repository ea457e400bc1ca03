/*
 * Passes a collider's changes on to the physics world, which does the actual work on bodies. The
 * world is remembered from the first enabling on, so settings changed before that are only stored.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  // Tells the world only while it still holds the collider, in a body or on its pending list.
  if (world_ != nullptr && (body_ != nullptr || pending_)) world_->ColliderDisabled(this);
}

void Collider::OnEnable() {
  world_ = &PhysicsWorld::Current();
  world_->ColliderEnabled(this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->ColliderDisabled(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_ != nullptr) world_->ColliderChanged(this);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ != nullptr) world_->ColliderChanged(this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
  // A static body counts as having no Rigidbody.
  if (body_ == nullptr || body_->kind == detail::BodyKind::Static) return nullptr;
  return body_->rigidbody;
}

}  // namespace engine
