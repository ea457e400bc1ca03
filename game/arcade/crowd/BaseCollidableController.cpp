/*
 * Passes contacts on to the hit operations when the tag matches, and moves the body in two ways.
 * The relative moves write the transform at once, so several calls in one frame add up, while the
 * target moves are handed to the rigidbody. Without a body each of the movers does nothing.
 */
#include "game/arcade/crowd/BaseCollidableController.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace orvane {

// Needs an exact match, and an empty tag list turns all hits off.
bool BaseCollidableController::IsCollideTag(const std::string& tag) const {
  return std::find(_collideTags.begin(), _collideTags.end(), tag) != _collideTags.end();
}

void BaseCollidableController::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || other->GetGameObject() == nullptr) return;
  if (IsCollideTag(other->GetGameObject()->GetTag())) OnHitPlayerWithTriggerEnter(other);
}

void BaseCollidableController::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* other = collision.gameObject.Get();
  if (other != nullptr && IsCollideTag(other->GetTag())) OnHitPlayerWithCollisionEnter(collision);
}

engine::Transform* BaseCollidableController::BodyTransform() const {
  const engine::Rigidbody* body = _rigidbody.Get();
  return body != nullptr ? body->GetTransform() : nullptr;
}

void BaseCollidableController::MoveRigidbodyByMoveVector(const engine::Vec3& moveVector) {
  if (engine::Transform* t = BodyTransform()) t->SetPosition(t->GetPosition() + moveVector);
}

void BaseCollidableController::MoveRigidbodyByTargetVector(const engine::Vec3& targetVector) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->MovePosition(targetVector);
}

void BaseCollidableController::RotateRigidbodyByRotateAngle(const engine::Quat& rotationAngle) {
  // Multiplying on the right turns the body about its own axes; the other order would turn it
  // about the world's.
  if (engine::Transform* t = BodyTransform()) t->SetRotation(t->GetRotation() * rotationAngle);
}

void BaseCollidableController::RotateRigidbodyByTargetAngle(const engine::Quat& targetAngle) {
  if (engine::Rigidbody* body = _rigidbody.Get()) body->MoveRotation(targetAngle);
}

}  // namespace orvane
