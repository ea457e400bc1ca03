#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

class UserController;

// Owns the pose of the gameplay camera. PrepareCamera puts the camera back to its rest pose above
// the board (a level's preparation does it, so a shake or a move never carries into the next
// level). It can also follow a target, after every frame's updates, with a critically damped
// smoothing per chosen axis in scaled time; the level course never sets a target and clears any
// when a level ends, so the camera stays at rest apart from the screen shake.
class CameraFollowController : public engine::Component {
 public:
  static constexpr engine::Vec3 kInitialCameraPosition{0.0f, 17.0f, 8.0f};
  static constexpr engine::Vec3 kInitialCameraEulerAngles{62.0f, 0.0f, 0.0f};

  // The camera moved.
  struct SceneReferences {
    engine::Ref<engine::Transform> _cameraFollow;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Scene settings (before the component starts, like its references).
  void SetRestPose(const engine::Vec3& position, const engine::Vec3& eulerAngles);
  void SetFollowAxes(bool followX, bool followY, bool followZ);
  void SetSmoothTimes(float x, float y, float z);
  void SetOffset(const engine::Vec3& offset) { _offset = offset; }

  void Awake() override;
  void LateUpdate() override;

  // The velocities to 0, the camera to its rest pose.
  void PrepareCamera();
  // Sets the target; a target jumps the camera at once to its position plus the offset.
  void SetTargetTransform(engine::Transform* targetTransform);
  // Sets the target without a jump; null clears it.
  void ChangeTargetTransform(engine::Transform* targetTransform);
  void SetFollowTargetStatus(bool status) { _shouldFollowTarget = status; }
  float GetCameraOffsetZ() const { return _offset.z; }

  engine::Transform* GetTargetTransform() const { return _targetTransform.Get(); }
  bool GetFollowTargetStatus() const { return _shouldFollowTarget; }
  const engine::Vec3& GetInitialCameraPosition() const { return _initialCameraPosition; }
  const engine::Quat& GetInitialCameraRotation() const { return _initialCameraRotation; }

  // The engine's smooth-damp step (engine::SmoothDampStep), per axis.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

 private:
  void MoveCameraSharp();
  void MoveCameraSmooth();

  engine::Ref<UserController> _userController;
  SceneReferences _sceneReferences;
  bool _followX = false;
  bool _followY = false;
  bool _followZ = false;
  float _smoothTimeX = 0.0f;
  float _smoothTimeY = 0.15f;
  float _smoothTimeZ = 0.15f;
  engine::Vec3 _offset{0.0f};
  engine::Ref<engine::Transform> _targetTransform;
  bool _shouldFollowTarget = false;
  float _velocityX = 0.0f;
  float _velocityY = 0.0f;
  float _velocityZ = 0.0f;
  engine::Vec3 _initialCameraPosition = kInitialCameraPosition;
  engine::Quat _initialCameraRotation = engine::EulerToQuat(kInitialCameraEulerAngles);
};

}  // namespace orvane
