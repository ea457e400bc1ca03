#pragma once
#include "engine/core/Component.h"

namespace orvane {

// Spins its object about its own vertical axis while switched on, at a speed in degrees per
// second of scaled time (negative: clockwise seen from above). Starts switched off, at the
// initial speed.
class MeshRotater : public engine::Component {
 public:
  static constexpr float kDefaultInitialRotationSpeed = -27.7f;

  explicit MeshRotater(float initialRotationSpeed = kDefaultInitialRotationSpeed)
      : _initialRotationSpeed(initialRotationSpeed) {}

  void Awake() override;
  void Update() override;

  void StartMeshRotate() { _shouldMeshRotate = true; }
  void StopMeshRotate() { _shouldMeshRotate = false; }
  void SetRotationSpeed(float rotationSpeed) { _rotationSpeed = rotationSpeed; }
  void ResetRotationSpeed() { _rotationSpeed = _initialRotationSpeed; }

  bool IsRotating() const { return _shouldMeshRotate; }
  float GetRotationSpeed() const { return _rotationSpeed; }

 private:
  bool _shouldMeshRotate = false;
  float _rotationSpeed = 0.0f;
  float _initialRotationSpeed;
};

}  // namespace orvane
