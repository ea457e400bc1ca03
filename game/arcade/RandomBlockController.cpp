/*
 * Handles one trigger contact, the fail area: the collider goes off first so the block touches
 * nothing more, then the fade starts.
 */
#include "game/arcade/RandomBlockController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace orvane {

void RandomBlockController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other->GetGameObject()->CompareTag("FailArea")) return;
  if (auto* own = GetComponent<engine::Collider2D>()) own->SetEnabled(false);
  SetColliderStatus(false);
  if (engine::SpriteRenderer* sprite = _sceneReferences.SpriteRenderer.Get()) {
    engine::Tween::ToAlpha(
        sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); }, 0.0f,
        0.3f);
  }
  // Set as soon as the fade starts, so the block counts as destroyed while it is still visible.
  IsDestroyed = true;
}

}  // namespace orvane
