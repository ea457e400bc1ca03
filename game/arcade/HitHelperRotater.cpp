/*
 * Eases a shown height towards a clamped target and writes it as the x angle, keeping y and z.
 */
#include "game/arcade/HitHelperRotater.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace orvane {

void HitHelperRotater::Start() {
  _lerpHitYPos = _targetYPos;
  RotateForHelp();
}

void HitHelperRotater::Update() {
  // A frame of 0.02 s closes 1% of the gap.
  _lerpHitYPos += (_targetYPos - _lerpHitYPos) * (engine::Time::DeltaTime() * 0.5f);
  RotateForHelp();
}

void HitHelperRotater::SetTargetRotateY(float targetYPos) {
  // NaN would pass through the clamp and then stay in the eased height.
  if (!std::isfinite(targetYPos)) return;
  _targetYPos = std::clamp(targetYPos, -2.0f, 2.0f);
}

void HitHelperRotater::RotateImmediate() {
  // The target is untouched, so the next Update eases from 1 towards it.
  _lerpHitYPos = 1.0f;
  RotateForHelp();
}

void HitHelperRotater::RotateForHelp() {
  engine::Transform* t = GetTransform();
  const engine::Vec3 e = t->GetLocalEulerAngles();
  t->SetLocalEulerAngles({_lerpHitYPos * -15.0f, e.y, e.z});
}

}  // namespace orvane
