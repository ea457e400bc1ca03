/*
 * Moves a support between two points by working out its position afresh from the elapsed time
 * instead of adding up steps. InitializeVariables records the starting clock and sets _isMoving
 * only when both ends exist and the total time is accepted; otherwise Update does nothing.
 */
#include "game/arcade/crowd/DiamondSupportStraightMoveController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

void DiamondSupportStraightMoveController::InitializeVariables() {
  _moveStartTimeOffset = engine::Time::TimeSinceStart();
  const engine::Transform* start = _sceneReferences._moveStartTransform.Get();
  const engine::Transform* end = _sceneReferences._moveEndTransform.Get();
  if (start == nullptr || end == nullptr) return;
  if (engine::SpriteRenderer* path = _sceneReferences._movePathSpriteRenderer.Get())
    CollidablePath::LayStraightSprite(path->GetTransform(), start->GetPosition(), end->GetPosition(),
                                      _movePathSpriteHeight, 0.0f);
  _isMoving = CollidablePath::RequirePositive("DiamondSupportStraightMoveController", "_moveTotalTime", _moveTotalTime);
  if (!_isMoving) return;
  if (engine::Transform* body = BodyTransform())
    body->SetPosition(
        CollidablePath::StraightAt(start->GetPosition(), end->GetPosition(), _moveStartTime, _moveTotalTime));
}

void DiamondSupportStraightMoveController::Update() {
  if (!_isMoving) return;
  // Prepared at 10 s with a start time of 0.5, the body is 2.5 s into its travel when the clock
  // reads 12. Both end points are read again each frame, so moving them shifts the travel.
  MoveRigidbodyByTargetVector(CollidablePath::StraightAt(
      _sceneReferences._moveStartTransform->GetPosition(), _sceneReferences._moveEndTransform->GetPosition(),
      engine::Time::TimeSinceStart() - _moveStartTimeOffset + _moveStartTime, _moveTotalTime));
}

void DiamondSupportStraightMoveController::OnHitPlayerWithTriggerEnter(engine::Collider* /*other*/) {
  GetGameObject()->SetActive(false);
}

}  // namespace orvane
