/*
 * Takes the collider and body from the block's physical part on waking; without a collider,
 * switching it does nothing and the query answers false.
 */
#include "game/arcade/BlockController.h"

#include "engine/core/GameObject.h"

namespace orvane {

void BlockController::Awake() {
  if (engine::Transform* t = BlockTransform()) {
    _collider2D = t->GetGameObject()->GetComponent<engine::Collider2D>();
    _rigidbody2D = t->GetGameObject()->GetComponent<engine::Rigidbody2D>();
  }
}

bool BlockController::IsColliderEnabled() const { return _collider2D && _collider2D->IsEnabled(); }

void BlockController::SetColliderStatus(bool enabled) {
  if (_collider2D) _collider2D->SetEnabled(enabled);
}

}  // namespace orvane
