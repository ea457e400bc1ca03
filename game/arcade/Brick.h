#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/sprite/WorldText.h"

namespace orvane {

// A brick of the earlier 3D level format: a health shown in its text, a star mark, and a single
// destruction that returns it to the object pool.
class Brick : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::WorldText> HealthText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  bool IsStarBrick = false;

  void InitializeBrick(std::int32_t brickHealth, bool isStarBrick, const engine::Color& backgroundColor);
  // Takes the whole health with destroyImmediate, else 1; destroyed at 0 or less.
  void HitBrick(bool destroyImmediate);
  void DestroyBrick();
  void SetMaterialColorAsCurrentHealth() {}

  std::int32_t CurrentBrickHealth() const { return _currentBrickHealth; }
  void SetCurrentBrickHealth(std::int32_t health);
  bool IsDestroyed() const { return _isDestroyed; }

 private:
  SceneReferences _sceneReferences;
  std::int32_t _currentBrickHealth = 0;
  bool _isDestroyed = false;
};

}  // namespace orvane
