/*
 * Carries a body round a centre, building up its target pose in _revolvePosition and
 * _revolveRotation. Awake seeds that pose, Update advances it by the frame's angle and passes it
 * to the rigidbody moves, and a reset rereads it from the transform.
 */
#include "game/arcade/crowd/SpikeObstacleRevolveController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

void SpikeObstacleRevolveController::Awake() {
  engine::Transform* body = BodyTransform();
  const engine::Transform* centre = _sceneReferences._revolveCenterTransform.Get();
  if (body == nullptr || centre == nullptr) return;
  const engine::Quat q = CollidablePath::ZRotation(std::isfinite(_revolveStartAngle) ? _revolveStartAngle : 0.0f);
  const engine::Vec3 c = centre->GetPosition();
  _revolvePosition = c + q * (body->GetPosition() - c);
  _revolvePosition.z = 0.0f;
  _revolveRotation = q;
  body->SetPositionAndRotation(_revolvePosition, _revolveRotation);
}

void SpikeObstacleRevolveController::Update() {
  const engine::Transform* centre = _sceneReferences._revolveCenterTransform.Get();
  if (_rigidbody.Get() == nullptr || centre == nullptr || !std::isfinite(_revolveSpeed)) return;
  // At 90 degrees a second, a frame of 0.02 s turns the pose by 1.8 degrees.
  const engine::Quat q = CollidablePath::ZRotation(_revolveSpeed * engine::Time::DeltaTime());
  const engine::Vec3 c = centre->GetPosition();
  _revolvePosition = c + q * (_revolvePosition - c);
  _revolvePosition.z = 0.0f;
  _revolveRotation = _revolveRotation * q;
  MoveRigidbodyByTargetVector(_revolvePosition);
  RotateRigidbodyByTargetAngle(_revolveRotation);
}

void SpikeObstacleRevolveController::RotateSpikeToDefaultAngle() {
  engine::Transform* body = BodyTransform();
  if (body == nullptr) return;
  body->SetLocalPosition(engine::Vec3(0));
  body->SetLocalRotation(engine::kQuatIdentity);
  // Update goes on from these fields, so without rereading them the next frame would send the body
  // back to its old orbit.
  _revolvePosition = body->GetPosition();
  _revolveRotation = body->GetRotation();
}

}  // namespace orvane
