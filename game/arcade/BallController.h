#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/sprite/SpriteRenderer.h"

namespace orvane {

// The brick breaker's ball: flies at a constant speed from StartMovement until it touches the
// "Bottom", where it rests on the line y = -4.458 and raises OnBallReturned. After every contact in
// flight its velocity is kept from running too flat (vertical part below 1.4) or too steep
// (horizontal part below 0.15, pushed towards x = 0) and scaled back to VelocityConstant. A ball
// slower than 0.1 at two checks 0.2 s apart is declared stuck and sent off in a random direction;
// so is a ball entering a "RandomBooster" trigger. No velocity it sets is ever zero from a draw or
// NaN: a zero launch direction is refused with a log line.
class BallController : public engine::Component, public engine::CollisionListener2D {
 public:
  struct SceneReferences {
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr float kRestY = -4.458f;
  // The balls' layer; balls pass through one another.
  static constexpr int kBallLayer = 8;

  engine::Event<BallController*> OnBallReturned;
  std::int32_t BallPower = 1;
  bool IsMoving = false;
  float VelocityConstant = 13.0f;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // Launches the ball along `direction` at full speed; a zero or non-finite direction is refused.
  void StartMovement(const engine::Vec2& direction);
  // A new direction at full speed: a horizontal part drawn from [-speed, speed] with the current
  // vertical part; a draw that would give no direction is drawn again.
  void RandomizeVelocity();
  void BottomCollided();
  void CheckYVelocityLimits();
  void CheckXVelocityLimits();
  void NormalizeVelocity();
  bool IsBallStucked();
  void SetRendererEnabled(bool enabled);
  void SetSimulated(bool simulated);
  bool IsSimulated() const;

  engine::Rigidbody2D* GetRigidbody() const { return _rigidbody2D.Get(); }
  void SetRigidbody(engine::Rigidbody2D* rigidbody) { _rigidbody2D = rigidbody; }

 private:
  engine::Vec2 Velocity() const;
  void SetVelocity(const engine::Vec2& velocity);

  SceneReferences _sceneReferences;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  engine::Ref<engine::Collider2D> _collider2D;
  double _lastStuckCheckTime = 0.0;
  bool _stackFlag = false;
};

}  // namespace orvane
