/*
 * Moves a gun round its centre by growing an angle a little each frame, and leaves the shots to
 * the base class. InitializeVariables has to run first: it works out the angle and both speeds and
 * sets the flag Update tests. A turn time or fire interval that is not positive clears that flag,
 * so the gun neither moves nor fires.
 */
#include "game/arcade/crowd/GunObstacleCircleMoveController.h"

#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

void GunObstacleCircleMoveController::InitializeVariables() {
  _moveStartTimeOffset = engine::Time::TimeSinceStart();
  InitializeGun("GunObstacleCircleMoveController");
  const engine::Transform* centre = _sceneReferences._moveCenterTransform.Get();
  if (centre == nullptr) return;
  if (engine::SpriteRenderer* path = _sceneReferences._movePathSpriteRenderer.Get())
    CollidablePath::LayCircleSprite(path->GetTransform(), centre->GetPosition(), _moveRadius * 0.45f, 0.0f);
  // IsGunUsable reports the outcome of InitializeGun, so that call has to come before this line.
  _isMoving = CollidablePath::RequirePositive("GunObstacleCircleMoveController", "_moveTotalTime", _moveTotalTime) &&
              IsGunUsable();
  if (!_isMoving) return;
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  _moveSpeed = kTurn / _moveTotalTime;
  // A start time of 1 second in a 4 second turn gives a quarter turn, about 1.571 radians.
  _moveAngle = _moveStartTime / _moveTotalTime * kTurn;
  // It keeps facing the same way relative to the centre while it orbits.
  _rotateSpeed = _moveSpeed * -57.29578f;
  if (engine::Transform* body = BodyTransform())
    body->SetPosition(CollidablePath::Circle(centre->GetPosition(), _moveRadius, _moveAngle));
}

void GunObstacleCircleMoveController::Update() {
  if (!_isMoving) return;
  FireIfDue();
  _moveAngle += _moveSpeed * engine::Time::DeltaTime();
  // The centre's position is read again each frame, so the orbit follows a centre that moves.
  MoveRigidbodyByTargetVector(
      CollidablePath::Circle(_sceneReferences._moveCenterTransform->GetPosition(), _moveRadius, _moveAngle));
  if (_rotateSpeed != 0.0f)
    RotateRigidbodyByRotateAngle(CollidablePath::ZRotation(_rotateSpeed * engine::Time::DeltaTime()));
}

}  // namespace orvane
