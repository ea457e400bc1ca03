/*
 * Turns a centre, a radius and a turn time into an angle that grows with frame time, and moves the
 * body to the matching point of the circle. InitializeVariables must run first: it sets the speed,
 * the starting angle and `_isMoving`, without which Update does nothing.
 */
#include "game/arcade/crowd/SawObstacleCircleMoveController.h"

#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

void SawObstacleCircleMoveController::InitializeVariables() {
  _moveStartTimeOffset = engine::Time::TimeSinceStart();

  const engine::Transform* centre = _sceneReferences._moveCenterTransform.Get();
  if (centre == nullptr) return;
  if (engine::SpriteRenderer* path = _sceneReferences._movePathSpriteRenderer.Get())
    CollidablePath::LayCircleSprite(path->GetTransform(), centre->GetPosition(), _moveRadius * 0.45f, 0.378f);
  // Tested before the divisions below. The path sprite is laid by then, so a saw that stands still
  // has its path too.
  _isMoving = CollidablePath::RequirePositive("SawObstacleCircleMoveController", "_moveTotalTime", _moveTotalTime);
  if (!_isMoving) return;
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  _moveSpeed = kTurn / _moveTotalTime;
  // With a turn of 4 s and a start time of 1 s the speed is π/2 a second and the angle starts at
  // π/2, a quarter turn on.
  _moveAngle = _moveStartTime / _moveTotalTime * kTurn;

  if (engine::Transform* body = BodyTransform())
    body->SetPosition(CollidablePath::Circle(centre->GetPosition(), _moveRadius, _moveAngle));
}

void SawObstacleCircleMoveController::Update() {
  if (!_isMoving) return;

  _moveAngle += _moveSpeed * engine::Time::DeltaTime();
  MoveRigidbodyByTargetVector(
      CollidablePath::Circle(_sceneReferences._moveCenterTransform->GetPosition(), _moveRadius, _moveAngle));
  if (_rotateSpeed != 0.0f)
    RotateRigidbodyByRotateAngle(CollidablePath::ZRotation(_rotateSpeed * engine::Time::DeltaTime()));
}

}  // namespace orvane
