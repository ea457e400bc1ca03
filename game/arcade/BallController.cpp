/*
 * Steers the ball by rewriting its body's velocity at contacts, at random boosts and when it is
 * stuck. IsMoving gates this work: StartMovement sets it, BottomCollided clears it, and contacts
 * and stuck checks are ignored while it is false. Directions are chosen first and then scaled to
 * VelocityConstant, so the corrections decide the angle and not the final speed. Without a body
 * the velocity reads as zero and setting it does nothing.
 */
#include "game/arcade/BallController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace orvane {
namespace {

constexpr float kMinVerticalSpeed = 1.4f;
// Together with the minimum vertical speed this makes a vector about 12.9996 long, some 6 degrees
// off the horizontal. Rescaling to another speed keeps that angle.
constexpr float kFlatHorizontalSpeed = 12.924f;
constexpr float kMinHorizontalSpeed = 0.15f;
constexpr float kStuckSpeed = 0.1f;
constexpr double kStuckCheckInterval = 0.2;

float Length(const engine::Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void BallController::Start() {
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  _collider2D = GetComponent<engine::Collider2D>();
}

engine::Vec2 BallController::Velocity() const { return _rigidbody2D ? _rigidbody2D->GetVelocity() : engine::Vec2{0}; }

void BallController::SetVelocity(const engine::Vec2& velocity) {
  if (_rigidbody2D) _rigidbody2D->SetVelocity(velocity);
}

void BallController::FixedUpdate() {
  // The check advances its own timer and flag, so calling it from elsewhere as well would change
  // when a ball counts as stuck.
  if (IsBallStucked()) RandomizeVelocity();
}

void BallController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!IsMoving) return;
  engine::GameObject* other = collision.gameObject.Get();
  // The bottom comes first: it clears IsMoving and the velocity, so for a ball left at rest both
  // limit checks return early and the rescaling skips the zero vector. In flight the vertical
  // check runs before the horizontal one because it may replace both parts, and the rescaling must
  // follow both.
  if (other != nullptr && other->CompareTag("Bottom")) BottomCollided();
  CheckYVelocityLimits();
  CheckXVelocityLimits();
  NormalizeVelocity();
}

void BallController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other != nullptr && other->GetGameObject()->CompareTag("RandomBooster")) RandomizeVelocity();
}

void BallController::StartMovement(const engine::Vec2& direction) {
  const float length = Length(direction);
  // Written as a negated comparison so that a NaN length is refused too; the second test catches
  // infinity.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    engine::Debug::LogError("BallController: a launch needs a direction; the ball stays where it is.");
    return;
  }
  IsMoving = true;
  SetVelocity(direction / length * VelocityConstant);
}

void BallController::RandomizeVelocity() {
  const float vy = Velocity().y;
  engine::Vec2 v{0};
  // A horizontal draw of exactly 0 with no vertical speed would give no direction: draw again.
  for (int attempt = 0; attempt < 32 && Length(v) == 0.0f; ++attempt) {
    // With a vertical speed of 5, a draw of 12 gives (12, 5), which is already 13 long, while a
    // draw of 0 gives straight up at 13. A vertical part that is not finite counts as 0.
    v = {engine::Random::Range(-VelocityConstant, VelocityConstant), std::isfinite(vy) ? vy : 0.0f};
  }
  // If every draw came out as zero, the ball goes right, so the division below never has a zero
  // length.
  if (Length(v) == 0.0f) v = {VelocityConstant, 0.0f};
  SetVelocity(v / Length(v) * VelocityConstant);
}

void BallController::BottomCollided() {
  if (!IsMoving) return;
  // Cleared before anything else, so another touch during the same landing returns at once and the
  // event is raised once per flight.
  IsMoving = false;
  _stackFlag = false;
  // Counts the landing as a check, so the next one comes more than 0.2 s later, even after a quick
  // relaunch.
  _lastStuckCheckTime = engine::Time::TimeSinceStart();
  SetVelocity({0, 0});
  engine::Transform* t = _rigidbody2D ? _rigidbody2D->GetTransform() : GetTransform();
  t->SetPosition({t->GetPosition().x, kRestY, 0.0f});
  // Raised last, so listeners find the ball stopped on its line and may launch it again from here.
  OnBallReturned.Invoke(this);
}

void BallController::CheckYVelocityLimits() {
  if (!IsMoving) return;
  const engine::Vec2 v = Velocity();
  if (v.y > -kMinVerticalSpeed && v.y < kMinVerticalSpeed) {
    // Each part keeps its sign, and a zero counts as positive: a ball moving exactly sideways is
    // sent upwards.
    SetVelocity(
        {v.x < 0 ? -kFlatHorizontalSpeed : kFlatHorizontalSpeed, v.y < 0 ? -kMinVerticalSpeed : kMinVerticalSpeed});
  }
}

void BallController::CheckXVelocityLimits() {
  if (!IsMoving) return;
  const engine::Vec2 v = Velocity();
  if (v.x > -kMinHorizontalSpeed && v.x < kMinHorizontalSpeed) {
    const float x = (_rigidbody2D ? _rigidbody2D->GetTransform() : GetTransform())->GetPosition().x;
    // The push is towards the middle, and a ball at exactly x = 0 goes right. The vertical part is
    // kept.
    SetVelocity({x > 0 ? -kMinHorizontalSpeed : kMinHorizontalSpeed, v.y});
  }
}

void BallController::NormalizeVelocity() {
  const engine::Vec2 v = Velocity();
  const float length = Length(v);
  if (length > 0.0f && std::isfinite(length)) SetVelocity(v / length * VelocityConstant);
}

bool BallController::IsBallStucked() {
  if (!IsMoving) return false;
  const double now = engine::Time::TimeSinceStart();
  // Between checks the answer is false and the flag is left alone, however slow the ball is.
  if (!(now > _lastStuckCheckTime + kStuckCheckInterval)) return false;
  _lastStuckCheckTime = now;
  const float speed = Length(Velocity());
  if (!_stackFlag) {
    if (speed < kStuckSpeed) _stackFlag = true;
    return false;
  }
  if (speed < kStuckSpeed) {
    _stackFlag = false;
    engine::Debug::LogError("Ball Stuck");
    return true;
  }
  return false;
}

void BallController::SetRendererEnabled(bool enabled) {
  if (_sceneReferences.SpriteRenderer) _sceneReferences.SpriteRenderer->SetEnabled(enabled);
}

void BallController::SetSimulated(bool simulated) {
  if (_rigidbody2D) _rigidbody2D->SetSimulated(simulated);
}

bool BallController::IsSimulated() const { return _rigidbody2D && _rigidbody2D->GetSimulated(); }

}  // namespace orvane
