/*
 * Relays physics contacts from a child collider to a controller higher up, passing each argument
 * on unchanged. Start looks the controller up once and the callbacks share that reference, so
 * contacts that come before Start are dropped and a later change of parent does not change the
 * receiver.
 */
#include "game/arcade/crowd/CollidableCollisionWrapper.h"

#include "engine/core/GameObject.h"

namespace orvane {

void CollidableCollisionWrapper::Start() {
  // The search begins at the parent, so a controller on this same object is not picked by starting
  // here; an object without a parent gets none.
  engine::Transform* parent = GetTransform()->GetParent();
  _collidableController =
      parent != nullptr ? parent->GetGameObject()->GetComponentInParent<BaseCollidableController>() : nullptr;
}

void CollidableCollisionWrapper::OnCollisionEnter(const engine::Collision& collision) {
  if (BaseCollidableController* c = _collidableController.Get()) c->OnCollisionEnter(collision);
}

void CollidableCollisionWrapper::OnTriggerEnter(engine::Collider* other) {
  if (BaseCollidableController* c = _collidableController.Get()) c->OnTriggerEnter(other);
}

void CollidableCollisionWrapper::OnTriggerExit(engine::Collider* other) {
  if (BaseCollidableController* c = _collidableController.Get()) c->OnTriggerExit(other);
}

void CollidableCollisionWrapper::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (BaseCollidableController* c = _collidableController.Get()) c->OnCollisionEnter2D(collision);
}

void CollidableCollisionWrapper::OnTriggerEnter2D(engine::Collider2D* other) {
  if (BaseCollidableController* c = _collidableController.Get()) c->OnTriggerEnter2D(other);
}

void CollidableCollisionWrapper::OnTriggerExit2D(engine::Collider2D* other) {
  if (BaseCollidableController* c = _collidableController.Get()) c->OnTriggerExit2D(other);
}

}  // namespace orvane
