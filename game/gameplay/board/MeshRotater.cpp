/*
 * Adds a yaw step of speed times frame time to the rotation each frame while switched on.
 */
#include "game/gameplay/board/MeshRotater.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace orvane {

void MeshRotater::Awake() {
  _shouldMeshRotate = false;
  _rotationSpeed = _initialRotationSpeed;
}

void MeshRotater::Update() {
  if (!_shouldMeshRotate) return;
  const float degrees = _rotationSpeed * engine::Time::DeltaTime();
  if (!std::isfinite(degrees) || degrees == 0.0f) return;
  engine::Transform* t = GetTransform();
  // Multiplying on the right turns about the object's own y axis, not the world's.
  t->SetRotation(t->GetRotation() * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)));
}

}  // namespace orvane
