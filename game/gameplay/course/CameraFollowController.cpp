/*
 * Moves one camera transform, either straight to a stored rest pose or towards a target's position
 * plus an offset. The setters only store settings, which the next preparation, jump or late update
 * reads. Following needs both a live target and the follow flag, and it changes position only, so
 * the rotation stays as the last preparation left it.
 */
#include "game/gameplay/course/CameraFollowController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SmoothDamp.h"
#include "engine/core/Time.h"
#include "game/core/ControllerManager.h"

namespace orvane {

void CameraFollowController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
}

void CameraFollowController::SetRestPose(const engine::Vec3& position, const engine::Vec3& eulerAngles) {
  _initialCameraPosition = position;
  _initialCameraRotation = engine::EulerToQuat(eulerAngles);
}

void CameraFollowController::SetFollowAxes(bool followX, bool followY, bool followZ) {
  _followX = followX;
  _followY = followY;
  _followZ = followZ;
}

void CameraFollowController::SetSmoothTimes(float x, float y, float z) {
  _smoothTimeX = x;
  _smoothTimeY = y;
  _smoothTimeZ = z;
}

// Zeroing the velocities stops speed built up while following from carrying into the next
// smoothing step. The target and follow flag stay set, so a camera still following leaves the rest
// pose at the next LateUpdate.
void CameraFollowController::PrepareCamera() {
  _velocityX = _velocityY = _velocityZ = 0.0f;
  if (engine::Transform* camera = _sceneReferences._cameraFollow.Get()) {
    camera->SetPositionAndRotation(_initialCameraPosition, _initialCameraRotation);
  }
}

// The jump happens even while the follow flag is off, and it moves all three axes whatever the
// follow axes say.
void CameraFollowController::SetTargetTransform(engine::Transform* targetTransform) {
  _targetTransform = targetTransform;
  if (targetTransform != nullptr) MoveCameraSharp();
}

void CameraFollowController::ChangeTargetTransform(engine::Transform* targetTransform) {
  _targetTransform = targetTransform;
}

// Running after the Update calls lets the camera read the position the target reached in this
// frame.
void CameraFollowController::LateUpdate() {
  if (_targetTransform.Get() != nullptr && _shouldFollowTarget) MoveCameraSmooth();
}

void CameraFollowController::MoveCameraSharp() {
  engine::Transform* camera = _sceneReferences._cameraFollow.Get();
  engine::Transform* target = _targetTransform.Get();
  if (camera == nullptr || target == nullptr) return;
  camera->SetPosition(target->GetPosition() + _offset);
}

void CameraFollowController::MoveCameraSmooth() {
  engine::Transform* camera = _sceneReferences._cameraFollow.Get();
  engine::Transform* target = _targetTransform.Get();
  if (camera == nullptr || target == nullptr) return;
  const engine::Vec3 desired = target->GetPosition() + _offset;
  engine::Vec3 position = camera->GetPosition();
  const float dt = engine::Time::DeltaTime();
  // Each axis keeps its own velocity between frames, which the step updates by reference. An axis
  // that is not followed keeps the camera's current coordinate.
  if (_followX) position.x = SmoothDamp(position.x, desired.x, _velocityX, _smoothTimeX, dt);
  if (_followY) position.y = SmoothDamp(position.y, desired.y, _velocityY, _smoothTimeY, dt);
  if (_followZ) position.z = SmoothDamp(position.z, desired.z, _velocityZ, _smoothTimeZ, dt);
  camera->SetPosition(position);
}

float CameraFollowController::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                         float deltaTime) {
  return engine::SmoothDampStep(current, target, velocity, smoothTime, deltaTime);
}

}  // namespace orvane
