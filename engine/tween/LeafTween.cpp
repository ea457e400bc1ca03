#include "engine/tween/LeafTween.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine::detail {

void WorldAxisPlugin::Startup() { start = transform->GetPosition()[axis]; }

void WorldAxisPlugin::Apply(const TweenCore& tween, float fraction) {
  const Transform* above = transform->GetParent();
  if (above == nullptr) {
    Vec3 position = transform->GetPosition();
    position[axis] = Lerp(start, end, tween.EasedFraction(fraction));
    transform->SetPosition(position);
    return;
  }
  // What GetPosition and SetPosition work out, with the parent's matrices taken again only once
  // it changed. The world position is the last column of the parent's matrix times the local one,
  // summed in the order the matrix product sums it (the local matrix's last column is the local
  // position, a zero of either sign read as +0), so it is the same number to the last bit.
  const std::uint64_t changes = above->ChangeCount();
  if (above != parent || changes != parentChanges) {
    parentToWorld = above->LocalToWorldMatrix();
    toParentLocal = glm::inverse(parentToWorld);
    parent = above;
    parentChanges = changes;
  }
  const Vec3 local = transform->GetLocalPosition() + Vec3(0.0f);
  const Mat4& m = parentToWorld;
  Vec3 position(m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3] * 1.0f);
  position[axis] = Lerp(start, end, tween.EasedFraction(fraction));
  transform->SetLocalPosition(Vec3(toParentLocal * Vec4(position, 1.0f)));
}

void ShakePlugin::Startup() {
  start = getter();
  const float legsWanted = std::max(0.0f, static_cast<float>(vibrato)) * std::max(0.0f, duration);
  const int legs = std::clamp(static_cast<int>(std::min(legsWanted, 10000.0f)), 2, 10000);
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  Rng& rng = Random::Global();

  offsets.assign(static_cast<std::size_t>(legs), Vec3(0.0f));
  Vec3 direction = rng.OnUnitSphere();
  for (int i = 0; i < legs - 1; ++i) {
    const float magnitude = fadeOut ? static_cast<float>(legs - 1 - i) / static_cast<float>(legs - 1) : 1.0f;
    offsets[static_cast<std::size_t>(i)] = direction * (strength * magnitude);
    // The next leg heads back the other way, turned by up to `randomness` degrees.
    Vec3 axis = glm::cross(direction, rng.OnUnitSphere());
    if (glm::length(axis) < 1e-4f) axis = glm::cross(direction, std::abs(direction.x) < 0.9f ? kVec3Right : kVec3Up);
    direction = glm::normalize(AngleAxis(rng.Range(-spread, spread), axis) * -direction);
  }

  // Legs get longer towards the end of a fading shake.
  legEnds.assign(static_cast<std::size_t>(legs), 0.0f);
  float total = 0.0f;
  for (int i = 0; i < legs; ++i) total += fadeOut ? static_cast<float>(i + 1) : 1.0f;
  float sum = 0.0f;
  for (int i = 0; i < legs; ++i) {
    sum += fadeOut ? static_cast<float>(i + 1) : 1.0f;
    legEnds[static_cast<std::size_t>(i)] = sum / total;
  }
  legEnds.back() = 1.0f;
}

void ShakePlugin::Apply(const TweenCore& tween, float fraction) {
  if (fraction >= 1.0f || offsets.empty()) {
    setter(start);
    return;
  }
  if (fraction <= 0.0f) {
    setter(start);
    return;
  }
  const auto leg =
      static_cast<std::size_t>(std::lower_bound(legEnds.begin(), legEnds.end(), fraction) - legEnds.begin());
  const std::size_t i = std::min(leg, offsets.size() - 1);
  const float legStart = i == 0 ? 0.0f : legEnds[i - 1];
  const float legLength = legEnds[i] - legStart;
  const float local = legLength > 0.0f ? (fraction - legStart) / legLength : 1.0f;
  const Vec3 from = i == 0 ? Vec3(0.0f) : offsets[i - 1];
  setter(start + Lerp(from, offsets[i], tween.EasedFraction(local)));
}

}  // namespace engine::detail
