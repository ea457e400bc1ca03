/*
 * Places a gun between two points from the time elapsed since it was prepared, not by adding up
 * steps, and fires on the way. Moving and firing are checked separately: a gun without a valid leg
 * time or end point still turns and fires, while a refused fire interval stops everything in
 * Update.
 */
#include "game/arcade/crowd/GunObstacleStraightMoveController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

void GunObstacleStraightMoveController::InitializeVariables() {
  _moveStartTimeOffset = engine::Time::TimeSinceStart();
  InitializeGun("GunObstacleStraightMoveController");
  const engine::Transform* start = _sceneReferences._moveStartTransform.Get();
  const engine::Transform* end = _sceneReferences._moveEndTransform.Get();
  engine::SpriteRenderer* path = _sceneReferences._movePathSpriteRenderer.Get();
  _isMoving = CollidablePath::IsPositive(_moveTotalTime) && start != nullptr && end != nullptr;
  if (!_isMoving) {
    if (path != nullptr) path->GetGameObject()->SetActive(false);
    return;
  }
  if (path != nullptr)
    CollidablePath::LayStraightSprite(path->GetTransform(), start->GetPosition(), end->GetPosition(),
                                      _movePathSpriteHeight);
  // The path is already laid out by now, so a refused gun still shows it but its body is not
  // placed.
  if (!IsGunUsable()) return;
  if (engine::Transform* body = BodyTransform()) {
    body->SetPosition(
        CollidablePath::StraightAt(start->GetPosition(), end->GetPosition(), _moveStartTime, _moveTotalTime));
  }
}

void GunObstacleStraightMoveController::Update() {
  if (!IsGunUsable()) return;
  FireIfDue();
  if (_isMoving) {
    // Prepared at clock time 10 with a start time of 0.5, the gun is 1.5 seconds into its run at
    // time 11. At no elapsed time this equals the position set when it was prepared.
    MoveRigidbodyByTargetVector(CollidablePath::StraightAt(
        _sceneReferences._moveStartTransform->GetPosition(), _sceneReferences._moveEndTransform->GetPosition(),
        engine::Time::TimeSinceStart() - _moveStartTimeOffset + _moveStartTime, _moveTotalTime));
  }
  if (_rotateSpeed != 0.0f)
    RotateRigidbodyByRotateAngle(CollidablePath::ZRotation(_rotateSpeed * engine::Time::DeltaTime()));
}

}  // namespace orvane
