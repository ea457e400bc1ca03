#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class WorldText;
}

namespace orvane {

// A floating "+N" world text, spawned from the object pool where members join, that returns
// itself to the pool 1.5 s (scaled time) after Init. Its position is set in its parent's space
// (the world's when it has none), at z 0.
class RotateCountText : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::WorldText> Text;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& References() const { return _sceneReferences; }

  static constexpr float kRise = 0.5f;
  static constexpr float kLifeSeconds = 1.5f;

  void Init(int rotateCount, engine::Vec2 position);

 private:
  engine::Routine ReturnToPool();

  SceneReferences _sceneReferences;
  engine::Coroutine _return;
};

}  // namespace orvane
