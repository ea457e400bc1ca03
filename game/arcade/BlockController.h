#pragma once
#include <glm/vec2.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/arcade/BlockType.h"

namespace orvane {

// The base of every block of the brick breaker: its type, the transform of its physical part
// (whose collider and body it takes when it wakes), the tile offset a level controller settles it
// by, and its destroyed and obstructed marks.
class BlockController : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> BlockTransform;
  };
  void SetBlockReferences(SceneReferences references) {
    AssignSceneReferences(_blockReferences, std::move(references));
  }
  engine::Transform* BlockTransform() const { return _blockReferences.BlockTransform.Get(); }

  orvane::BlockType BlockType = orvane::BlockType::Brick;
  glm::ivec2 SettleTilesOffset{0};
  bool IsDestroyed = false;
  bool IsObstructed = false;

  void Awake() override;
  virtual bool IsBrick() const { return false; }

  void SetDestroyStatus(bool destroyed) { IsDestroyed = destroyed; }
  bool IsColliderEnabled() const;
  void SetColliderStatus(bool enabled);

 protected:
  SceneReferences _blockReferences;
  engine::Ref<engine::Collider2D> _collider2D;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};

}  // namespace orvane
