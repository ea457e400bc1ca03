#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Animator.h"

namespace orvane {

// The side-scroller's character: a capsule on a 2D body whose in-air animation follows its vertical
// speed ("velocityY", each frame until it has died or finished). The game mode places, shows,
// pushes and steers it through these operations; its own contacts change nothing.
class PlayerController : public engine::Component, public engine::CollisionListener2D {
 public:
  struct SceneReferences {
    engine::Ref<engine::Animator> _playerAnimator;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  bool _isPlayerDied = false;
  bool _isPlayerFinishedLevel = false;
  std::string _airBlendTreeAnimationKey = "air_blendtree";
  int _playerLayer = 10;
  int _playerDieLayer = 9;
  engine::Vec2 _playerInitialPosition{0.0f, 2.87f};
  engine::RigidbodyConstraints2D _rigidbodyConstraintsNormal = static_cast<engine::RigidbodyConstraints2D>(5);

  void Awake() override;
  void Update() override;

  void InitializePlayer();
  void SetPlayerStatus(bool visible);
  void SetPlayerLayer(bool isDied);
  void ResetVelocity();
  void ResetAngularVelocity();
  void SetRigidbodyStatus(bool isOpen);
  void SetRigidbodyConstraints(engine::RigidbodyConstraints2D constraints);
  void SetRigidbodyLinearDrag(float drag);
  void ApplyRigidbodyForce(const engine::Vec2& force);
  void ApplyRigidbodyForceAtPosition(const engine::Vec2& force, const engine::Vec2& position);
  void ApplyRigidbodyTorque(float torque);
  void ApplyHorizontalVelocity(float amount);
  void ApplyVerticalVelocity(float amount);

  engine::Rigidbody2D* Body() const { return _rigidbody2D.Get(); }

 private:
  SceneReferences _sceneReferences;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  engine::Ref<engine::CapsuleCollider2D> _capsuleCollider2D;
};

}  // namespace orvane
