/*
 * Resolves the preview reference on each call, so a lost preview point falls back to the tile.
 */
#include "game/gameplay/board/MatchTile.h"

namespace orvane {

engine::Vec3 MatchTile::GetPreviewPosition() const {
  if (engine::Transform* preview = _sceneReferences._previewTransform.Get()) return preview->GetPosition();
  return GetTransform()->GetPosition();
}

}  // namespace orvane
