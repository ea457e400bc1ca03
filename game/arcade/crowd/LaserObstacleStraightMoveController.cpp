/*
 * Moves and turns a laser emitter and redraws its beam each frame from a fresh 2D raycast.
 * InitializeVariables decides whether the emitter moves and sets the beam's rotation; Update then
 * issues the movement and calls CastLaser. The cast's result sets the beam's length, the end
 * sprite and the hit effect, and stays readable until the next cast.
 */
#include "game/arcade/crowd/LaserObstacleStraightMoveController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CollidablePath.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {

void LaserObstacleStraightMoveController::InitializeVariables() {
  _moveStartTimeOffset = engine::Time::TimeSinceStart();
  const engine::Transform* start = _sceneReferences._moveStartTransform.Get();
  const engine::Transform* end = _sceneReferences._moveEndTransform.Get();
  engine::SpriteRenderer* path = _sceneReferences._movePathSpriteRenderer.Get();
  _isMoving = CollidablePath::IsPositive(_moveTotalTime) && start != nullptr && end != nullptr;
  if (_isMoving) {
    if (path != nullptr)
      CollidablePath::LayStraightSprite(path->GetTransform(), start->GetPosition(), end->GetPosition(),
                                        _movePathSpriteHeight);
    // Uses the same formula as Update with no time elapsed, so the run begins from this spot
    // without a jump.
    if (engine::Transform* body = BodyTransform())
      body->SetPosition(
          CollidablePath::StraightAt(start->GetPosition(), end->GetPosition(), _moveStartTime, _moveTotalTime));
  } else if (path != nullptr) {
    path->GetGameObject()->SetActive(false);
  }
  const engine::Transform* laserStart = _sceneReferences._laserStartTransform.Get();
  engine::SpriteRenderer* beam = _sceneReferences._laserBodySpriteRenderer.Get();
  engine::Transform* beamPivot = beam != nullptr ? beam->GetTransform()->GetParent() : nullptr;
  // With the start at 0 degrees the pivot gets 270, which lays the sprite's up axis along the
  // start's right axis. CastLaser sets only the pivot's position and scale, not its rotation.
  if (laserStart != nullptr && beamPivot != nullptr)
    beamPivot->SetRotation(CollidablePath::ZRotation(laserStart->GetEulerAngles().z + 270.0f));
}

void LaserObstacleStraightMoveController::Update() {
  if (_isMoving) {
    MoveRigidbodyByTargetVector(CollidablePath::StraightAt(
        _sceneReferences._moveStartTransform->GetPosition(), _sceneReferences._moveEndTransform->GetPosition(),
        engine::Time::TimeSinceStart() - _moveStartTimeOffset + _moveStartTime, _moveTotalTime));
  }
  if (_rotateSpeed != 0.0f)
    RotateRigidbodyByRotateAngle(CollidablePath::ZRotation(_rotateSpeed * engine::Time::DeltaTime()));
  CastLaser();
}

void LaserObstacleStraightMoveController::CastLaser() {
  const engine::Transform* laserStart = _sceneReferences._laserStartTransform.Get();
  if (laserStart == nullptr) return;
  const engine::Vec3 origin = laserStart->GetPosition();
  engine::Vec3 right = laserStart->Right();
  right.z = 0.0f;
  const float across = glm::length(right);
  // A right axis that points straight along z has no direction in the 2D plane. The beam then
  // keeps its last state, and the division below by nearly zero is avoided.
  if (across < 1e-6f) return;
  // Back to unit length after z was dropped, so that distances along it are world units: (0.6, 0,
  // 0.8) becomes (1, 0, 0).
  right /= across;
  const std::vector<engine::RaycastHit2D> hits = engine::Physics2D::RaycastAll(
      {origin.x, origin.y}, {right.x, right.y}, _laserMaxDistance, _laserBlockerLayerMask);
  // The first entry is taken as the nearest blocker, so this depends on the hits being ordered by
  // distance.
  _isBlocked = !hits.empty() && hits.front().collider;
  _beamLength = _isBlocked ? hits.front().distance : _laserMaxDistance;
  const engine::Vec3 endPoint{origin.x + right.x * _beamLength, origin.y + right.y * _beamLength, 0.0f};

  if (engine::SpriteRenderer* beam = _sceneReferences._laserBodySpriteRenderer.Get()) {
    if (engine::Transform* pivot = beam->GetTransform()->GetParent()) {
      pivot->SetPosition({origin.x, origin.y, 0.0f});
      // The scale's y carries the length: a blocker 4 units away gives 0.3 by 4 with the default
      // height.
      pivot->SetLocalScale({_laserBodyHeight, kBeamSpriteUnitsPerLength * _beamLength, 1.0f});
    }
  }
  if (engine::SpriteRenderer* endpoint = _sceneReferences._laserEndpointSpriteRenderer.Get())
    endpoint->GetTransform()->SetPosition(endPoint);

  if (!_isBlocked || _laserHitParticle.empty()) return;
  const double now = engine::Time::TimeSinceStart();
  // With 0.5 seconds between effects, one at time 3.0 holds back the next until 3.5. The very low
  // initial time lets the first hit show at once.
  if (now - _lastParticleTime < _laserShowParticleTimeFrequency) return;
  _lastParticleTime = now;
  const engine::Vec3 blocker = hits.front().collider->GetTransform()->GetPosition();
  // The effect is turned by the direction from the blocker's own position to the laser's start,
  // not by the surface that was hit.
  const float angle = CollidablePath::ZAngle(origin - blocker) - 90.0f;
  engine::GameObject* go =
      engine::ObjectPool::Current().Spawn(_laserHitParticle, endPoint, CollidablePath::ZRotation(angle));
  if (go == nullptr) return;
  if (auto* spawner = go->GetComponent<ParticleSpawner>()) spawner->PlayParticle(kHitParticleSeconds);
}

}  // namespace orvane
