#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace orvane {

// An arrow with a member-count bubble on the screen canvas that follows a world object (the crowd
// leader). Every frame after all movement it moves towards the object's canvas position plus
// _indicatorOffset, per axis by critically damped smoothing. Right after ChangeReferenceTransform it
// follows with the slower "hit" smoothing, which relaxes to the normal one by a quarter of a
// physics step per frame; SetReferenceTransform jumps there at once.
class LeaderIndicatorBarUI : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Canvas> _referenceCanvas;
    engine::Ref<engine::Camera> _referenceCamera;
    engine::Ref<engine::Image> _arrowImage;
    engine::Ref<engine::Image> _crowdBackgroundImage;
    engine::Ref<engine::Text> _crowdAmountText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr float kOffsetY = 60.0f;

  float _smoothTimeNormalX = 0.1f;
  float _smoothTimeNormalY = 0.1f;
  float _smoothTimeNormalZ = 0.1f;
  float _smoothTimeHitX = 0.5f;
  float _smoothTimeHitY = 0.5f;
  float _smoothTimeHitZ = 0.5f;
  engine::Color _initialArrowColor{1, 1, 1, 1};
  engine::Color _initialBackgroundColor{1, 1, 1, 1};
  engine::Vec3 _indicatorOffset{0, kOffsetY, 0};

  void Awake() override;
  void LateUpdate() override;

  void StartLeaderIndicator(engine::Transform* leaderTransformReference, int crowdAmount, engine::Color indicatorColor);
  void StopLeaderIndicator();
  void SetLeaderIndicatorStatus(bool isActive);
  void ChangeColor(engine::Color color);
  void ResetColor();
  void ChangeIndicatorColor(engine::Color indicatorColor);
  void SetCrowdAmount(int crowdAmount);
  // Follows the object; with one, jumps there at once.
  void SetReferenceTransform(engine::Transform* referenceTransform);
  // Follows the object without a jump, with the "hit" smoothing at first.
  void ChangeReferenceTransform(engine::Transform* referenceTransform);
  // Straight to the followed object's canvas position plus the offset (its y put back to 60).
  void MoveIndicatorSharp(engine::Vec3 position = engine::Vec3(0));

  engine::Transform* ReferenceTransform() const { return _referenceTransform.Get(); }
  engine::Vec3 CurrentSmoothTimes() const {
    return {_currentSmoothTimeHitX, _currentSmoothTimeHitY, _currentSmoothTimeHitZ};
  }

 private:
  engine::Vec3 Target() const;

  SceneReferences _sceneReferences;
  engine::Ref<engine::Transform> _referenceTransform;
  float _currentSmoothTimeHitX = 0.0f;
  float _currentSmoothTimeHitY = 0.0f;
  float _currentSmoothTimeHitZ = 0.0f;
  float _referenceVelocityX = 1.0f;
  float _referenceVelocityY = 1.0f;
  float _referenceVelocityZ = 1.0f;
};

}  // namespace orvane
