#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/gameplay/board/PairMatchItem.h"

namespace orvane {

// One slot of the row of match tiles. Its number places it in the row (tile n + 1 is the
// right-hand neighbour of tile n, numbered from 1), its preview point is where a held item sits.
// Only the match controller writes the held item; an item destroyed since reads as none, so such
// a tile counts as empty.
class MatchTile : public engine::Component {
 public:
  engine::Ref<PairMatchItem> HoldingPairMatchItem;
  int MatchTileId = 0;
  // Set by the scene: the point where a held item sits.
  struct SceneReferences {
    engine::Ref<engine::Transform> _previewTransform;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // The held item, or null when the tile is empty (or its item has been destroyed).
  PairMatchItem* GetHoldingPairMatchItem() const { return HoldingPairMatchItem.Get(); }
  bool IsEmpty() const { return HoldingPairMatchItem.Get() == nullptr; }
  // World position of the preview point; the tile's own position when it has none.
  engine::Vec3 GetPreviewPosition() const;

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
