/*
 * Turns the distance between ball and target into a number of small balls, brings the pooled list
 * to that number, then places every ball anew. ShowTarget can be called again at any time to move
 * the line, and HideTarget returns all the small balls to the pool.
 */
#include "game/arcade/TargetLineDisplayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"

namespace orvane {

void TargetLineDisplayer::ShowTarget(const engine::Vec3& ballPosition, const engine::Vec3& targetPosition) {
  if (targetPosition == engine::Vec3{0}) return;
  const engine::Vec3 delta = targetPosition - ballPosition;
  const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // A NaN or infinite distance has no valid conversion to int, so the line is left as it was.
  if (!std::isfinite(distance)) return;
  IsShowing = true;
  ShowingTargetPosition = targetPosition;
  if (engine::Transform* target = _sceneReferences.TargetBall.Get()) {
    target->GetGameObject()->SetActive(true);
    target->SetPosition(targetPosition);
  }
  // The factor 2 is one ball per kSpacing of 0.5, so the two must change together. A distance of
  // 3.2 gives 6 balls, at 0.5 to 3.0, and 11 with the tail.
  const int count = static_cast<int>(distance * 2.0f);
  SupplyRequiredBalls(count + kTailBalls);
  const engine::Vec3 step = distance > 0.0f ? delta / distance * kSpacing : engine::Vec3{0};
  // A step of (0.3, 0.4) continues as (0.3, -0.4) from a target at y 5, and as (-0.3, 0.4) from
  // one at y 3.
  const engine::Vec3 reflected =
      targetPosition.y >= 4.0f ? engine::Vec3{step.x, -step.y, 0.0f} : engine::Vec3{-step.x, step.y, 0.0f};
  // Takes the real size, since the pool may have supplied fewer balls than asked for.
  const int total = static_cast<int>(_miniTargetBalls.size());
  for (int i = 0; i < total; ++i) {
    engine::GameObject* ball = _miniTargetBalls[i].Get();
    if (ball == nullptr) continue;
    // Both parts start one step out: no small ball sits on the ball itself, and the tail's first
    // one is a step past the target.
    const engine::Vec3 p = i < count ? ballPosition + step * static_cast<float>(i + 1)
                                     : targetPosition + reflected * static_cast<float>(i - count + 1);
    ball->GetTransform()->SetPosition(p);
  }
}

void TargetLineDisplayer::SupplyRequiredBalls(int ballCount) {
  if (ballCount < 0) ballCount = 0;
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  // Trims from the back, so the balls that stay keep their index. A reference that has gone empty
  // is just dropped.
  while (static_cast<int>(_miniTargetBalls.size()) > ballCount) {
    if (engine::GameObject* ball = _miniTargetBalls.back().Get()) pool.Despawn(ball);
    _miniTargetBalls.pop_back();
  }
  while (static_cast<int>(_miniTargetBalls.size()) < ballCount) {
    engine::GameObject* ball = pool.Spawn(_sceneReferences.MiniTargetBallPrefab, GetTransform()->GetPosition(),
                                          engine::kQuatIdentity, GetTransform());
    if (ball == nullptr) break;  // no template: the pool has logged it
    _miniTargetBalls.emplace_back(ball);
  }
}

void TargetLineDisplayer::HideTarget() {
  IsShowing = false;
  if (engine::Transform* target = _sceneReferences.TargetBall.Get()) target->GetGameObject()->SetActive(false);
  SupplyRequiredBalls(0);
}

}  // namespace orvane
