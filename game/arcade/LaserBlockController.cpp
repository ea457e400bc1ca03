/*
 * Turns ball contacts into pooled lasers and handles the block's turning and switching off. The
 * active flag gates both turning and firing, and SetActive keeps it in step with the collider.
 * Each spawned laser raises the shared count that the cap is tested against.
 */
#include "game/arcade/LaserBlockController.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/arcade/Laser.h"
#include "game/gameplay/board/GameplayPoolController.h"

namespace orvane {

void LaserBlockController::Start() { SetActive(true); }

void LaserBlockController::SetActive(bool isActive) {
  _isActive = isActive;
  SetColliderStatus(isActive);
  if (isActive) return;
  if (engine::SpriteRenderer* sprite = _sceneReferences.SpriteRenderer.Get()) {
    engine::Tween::ToAlpha(
        sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); }, 0.0f,
        0.3f);
  }
}

void LaserBlockController::FixedUpdate() {
  // Any direction other than -1 or 1 leaves the block still.
  if (!_isActive || (RotateDirection != -1 && RotateDirection != 1)) return;
  engine::Transform* body = BlockTransform() != nullptr ? BlockTransform() : GetTransform();
  // Direction -1 gives a positive angle about the forward axis; a full circle takes 720 steps.
  const float turn = RotateDirection == -1 ? 0.5f : -0.5f;
  body->SetRotation(engine::AngleAxis(turn, engine::kVec3Forward) * body->GetRotation());
}

void LaserBlockController::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* go = other->GetGameObject();
  // Tested before the active flag, so a block already switched off is still marked destroyed.
  if (go->CompareTag("FailArea")) {
    SetActive(false);
    IsDestroyed = true;
    return;
  }
  if (!go->CompareTag("Ball") || !_isActive) return;
  if (GameplayPoolController::ActiveLaserCount >= kMaxActiveLasers) return;
  if (Vertical) Fire(_sceneReferences.VerticalEffectSpawnTransform.Get());
  if (Horizontal) Fire(_sceneReferences.HorizontalEffectSpawnTransform.Get());
}

void LaserBlockController::Fire(const engine::Transform* aim) {
  // Without an aim transform the laser keeps the identity rotation.
  const engine::Quat rotation = aim != nullptr ? aim->GetRotation() : engine::kQuatIdentity;
  engine::GameObject* laser =
      engine::ObjectPool::Current().Spawn(_sceneReferences.LaserPrefab, GetTransform()->GetPosition(), rotation);
  // A failed spawn must not be counted: no laser would return to lower the count again.
  if (laser == nullptr) return;
  if (auto* l = laser->GetComponent<Laser>()) l->PlayLaserAnimation();
  ++GameplayPoolController::ActiveLaserCount;
}

}  // namespace orvane
