#pragma once
#include <utility>

#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/crowd/BaseCollidableController.h"

namespace orvane {

// Two jaws that meet at the main end point: the main body runs between the main points, the mirror
// body between the mirror points, laid out when it is prepared (the mirror start as far past the
// main end as the main start is before it, the mirror end at the main end; then the main start
// moves by `_moveStartPositionOffset` and the mirror start by its negative). Released, the jaws
// close over `_moveReleaseTime`; in tension they open over `_moveTensionTime`; and again. A tension
// or release time that is not a positive number is refused when it is prepared (logged): the
// jaws stand still.
class ShredderObstacleStraightMoveController : public BaseCollidableController {
 public:
  struct SceneReferences {
    engine::Ref<engine::Rigidbody> _shredderMirrorRigidbody;
    engine::Ref<engine::Transform> _moveStartMainTransform;
    engine::Ref<engine::Transform> _moveEndMainTransform;
    engine::Ref<engine::Transform> _moveStartMirrorTransform;
    engine::Ref<engine::Transform> _moveEndMirrorTransform;
    engine::Ref<engine::SpriteRenderer> _movePathMainSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> _movePathMirrorSpriteRenderer;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  float _moveStartTime = 0.0f;
  float _moveTensionTime = 1.0f;
  float _moveReleaseTime = 1.0f;
  bool _moveReleaseFirst = true;
  bool _isShredderInTension = false;
  float _moveInterpolate = 0.0f;
  float _movePathSpriteHeight = 0.02f;
  engine::Vec3 _moveStartPositionOffset{0.1f, 0.0f, 0.0f};

  void Awake() override { InitializeVariables(); }
  void Update() override;
  void InitializeVariables();

 private:
  void PlaceJaws(bool atOnce);

  SceneReferences _sceneReferences;
  bool _isMoving = false;
};

}  // namespace orvane
