#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace orvane {

// The aiming line: small balls 0.5 apart from the ball to the touched target, then a tail of five
// reflected off the target (downwards for a target at y 4 or more, else sideways). The small balls
// come from the object pool and only the difference in count is taken or returned, so it can be
// shown every frame without allocating once warm.
class TargetLineDisplayer : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> TargetBall;
    std::string MiniTargetBallPrefab;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr int kTailBalls = 5;
  static constexpr float kSpacing = 0.5f;

  engine::Vec3 ShowingTargetPosition{0};
  bool IsShowing = false;

  // Draws the line; a zero target leaves it as it was.
  void ShowTarget(const engine::Vec3& ballPosition, const engine::Vec3& targetPosition);
  // Makes the line hold exactly `ballCount` small balls.
  void SupplyRequiredBalls(int ballCount);
  void HideTarget();

  const std::vector<engine::Ref<engine::GameObject>>& MiniTargetBalls() const { return _miniTargetBalls; }

 private:
  SceneReferences _sceneReferences;
  std::vector<engine::Ref<engine::GameObject>> _miniTargetBalls;
};

}  // namespace orvane
