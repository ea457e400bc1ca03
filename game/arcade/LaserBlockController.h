#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics2d/CollisionListener2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/BlockController.h"

namespace orvane {

// The laser block: when the ball passes through its trigger it fires a vertical and/or a
// horizontal laser (aimed by the two spawn transforms' rotations), unless 100 lasers are alive;
// the cap is tested once before both, so one passage may lift the count from 99 to 101. It turns
// by 0.5 degrees each physics step when told to, and switches off (collider off, sprite faded out
// over 0.3 s) when it reaches the "FailArea".
class LaserBlockController : public BlockController, public engine::CollisionListener2D {
 public:
  struct SceneReferences {
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
    std::string LaserPrefab;
    engine::Ref<engine::Transform> VerticalEffectSpawnTransform;
    engine::Ref<engine::Transform> HorizontalEffectSpawnTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr std::int32_t kMaxActiveLasers = 100;

  bool Vertical = false;
  bool Horizontal = false;
  std::int32_t RotateDirection = 0;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void SetActive(bool isActive);
  bool IsActive() const { return _isActive; }

 private:
  void Fire(const engine::Transform* aim);

  SceneReferences _sceneReferences;
  bool _isActive = false;
};

}  // namespace orvane
