/*
 * Carries a support around a circle by adding to an angle each frame. InitializeVariables lays the
 * path sprite, derives the speed and the start angle and places the body. Update moves it only
 * when that preparation got through, which _isMoving records.
 */
#include "game/arcade/crowd/DiamondSupportCircleMoveController.h"

#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

void DiamondSupportCircleMoveController::InitializeVariables() {
  _moveStartTimeOffset = engine::Time::TimeSinceStart();

  const engine::Transform* centre = _sceneReferences._moveCenterTransform.Get();
  if (centre == nullptr) return;
  if (engine::SpriteRenderer* path = _sceneReferences._movePathSpriteRenderer.Get())
    CollidablePath::LayCircleSprite(path->GetTransform(), centre->GetPosition(), _moveRadius * 2.0f, 0.0f);
  // This check has to come before the two divisions by _moveTotalTime below.
  _isMoving = CollidablePath::RequirePositive("DiamondSupportCircleMoveController", "_moveTotalTime", _moveTotalTime);
  if (!_isMoving) return;
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  // One full turn takes _moveTotalTime, in radians: a total of 4 and a start time of 1 give about
  // 1.571 per second and a start angle of about 1.571, a quarter turn.
  _moveSpeed = kTurn / _moveTotalTime;
  _moveAngle = _moveStartTime / _moveTotalTime * kTurn;

  if (engine::Transform* body = BodyTransform())
    body->SetPosition(CollidablePath::Circle(centre->GetPosition(), _moveRadius, _moveAngle));
}

void DiamondSupportCircleMoveController::Update() {
  if (!_isMoving) return;

  _moveAngle += _moveSpeed * engine::Time::DeltaTime();
  MoveRigidbodyByTargetVector(
      CollidablePath::Circle(_sceneReferences._moveCenterTransform->GetPosition(), _moveRadius, _moveAngle));
}

void DiamondSupportCircleMoveController::OnHitPlayerWithTriggerEnter(engine::Collider* /*other*/) {
  GetGameObject()->SetActive(false);
}

}  // namespace orvane
