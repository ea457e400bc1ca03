/*
 * Passes physics events from a child collider on to the brick looked up once in Start; while no
 * brick is held, they are dropped.
 */
#include "game/arcade/BrickCollisionWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/arcade/BrickController.h"

namespace orvane {

void BrickCollisionWrapper::Start() {
  // The search begins at the parent, so a brick on this same object is not considered.
  engine::Transform* parent = GetTransform()->GetParent();
  _brickController = parent != nullptr ? parent->GetGameObject()->GetComponentInParent<BrickController>() : nullptr;
}

void BrickCollisionWrapper::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (BrickController* brick = _brickController.Get()) brick->OnCollisionEnter2D(collision);
}

void BrickCollisionWrapper::OnTriggerEnter2D(engine::Collider2D* other) {
  if (BrickController* brick = _brickController.Get()) brick->OnTriggerEnter2D(other);
}

void BrickCollisionWrapper::OnTriggerExit2D(engine::Collider2D* other) {
  if (BrickController* brick = _brickController.Get()) brick->OnTriggerExit2D(other);
}

}  // namespace orvane
