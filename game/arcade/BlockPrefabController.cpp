/*
 * Maps block types to template names and draws random block types. The map is filled once from the
 * BlockPrefabs list, at Start or at the first lookup, whichever comes first. Unusable entries and
 * missing types are logged and skipped, so a lookup can return an empty name and callers must
 * handle it. The random functions do not consult the map, so a drawn type may have no template.
 */
#include "game/arcade/BlockPrefabController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace orvane {
namespace {
// Lookups return a reference, so the empty answer needs a string that outlives the call.
const std::string kNoTemplate;
}

void BlockPrefabController::Start() { BuildTable(); }

void BlockPrefabController::BuildTable() {
  if (_built) return;
  // Set before the loop, so the list is read a single time and later changes to it have no effect.
  _built = true;
  for (const BlockTemplate& t : BlockPrefabs) {
    if (!IsDefined(t.Type) || t.Type == BlockType::Empty || t.Prefab.empty()) {
      engine::Debug::LogError("BlockPrefabController: a block template of type " + ToString(t.Type) +
                              " is not usable; it is left out.");
      continue;
    }
    // The first entry for a type wins, because emplace does not overwrite an existing key.
    if (!_blockPrefabDictionary.emplace(t.Type, t.Prefab).second) {
      engine::Debug::LogError("BlockPrefabController: a second template for " + ToString(t.Type) + " is left out.");
    }
  }
}

const std::string& BlockPrefabController::GetBlockPrefab(BlockType blockType) {
  BuildTable();
  auto it = _blockPrefabDictionary.find(blockType);
  if (it == _blockPrefabDictionary.end()) {
    engine::Debug::LogError("BlockPrefabController: no template for " + ToString(blockType) + "; it is skipped.");
    return kNoTemplate;
  }
  return it->second;
}

BlockType BlockPrefabController::RandomBrickType() {
  const int draw = engine::Random::Range(0, 15);
  switch (draw) {
    case 0: return BlockType::Brick;
    case 1:
    case 2:
    case 3:
    // Draws 1 to 4 become offsets 0 to 3 from TriBrick1, so a draw of 3 gives TriBrick1 + 2. This
    // relies on the four values being consecutive in the enum, as the circle bricks below do with
    // draws 5 to 8.
    case 4: return static_cast<BlockType>(static_cast<int>(BlockType::TriBrick1) + draw - 1);
    case 5:
    case 6:
    case 7:
    case 8: return static_cast<BlockType>(static_cast<int>(BlockType::CircleBrick1) + draw - 5);
    case 9: return BlockType::FullCircleBrick;
    case 10: return BlockType::HexagonRightRotate;
    case 11: return BlockType::HexagonLeftRotate;
    case 12: {
      // The three kinds share one result of the first draw, so each comes up less often than a
      // type with its own case.
      const int second = engine::Random::Range(0, 3);
      return second == 0 ? BlockType::HorizontalLineDestroyer
                         : (second == 1 ? BlockType::VerticalLineDestroyer : BlockType::Bomb);
    }
    case 13: return engine::Random::Range(0, 2) == 0 ? BlockType::LockableOpen : BlockType::LockableClose;
    default:
      return engine::Random::Range(0, 2) == 0 ? BlockType::SquareBrickHorizontalMove
                                              : BlockType::FullCircleBrickHorizontalMove;
  }
}

BlockType BlockPrefabController::RandomLaserType() {
  switch (engine::Random::Range(0, 5)) {
    case 0: return BlockType::HorizontalLaser;
    case 1: return BlockType::VerticalLaser;
    case 2: return BlockType::FullLaser;
    case 3:
      // Left and right rotation share one result, so a rotating kind as a whole is as likely as
      // one fixed laser.
      return engine::Random::Range(0, 2) == 0 ? BlockType::HorizontalLaserLeftRotate
                                              : BlockType::HorizontalLaserRightRotate;
    default: return engine::Random::Range(0, 2) == 0 ? BlockType::FullLaserLeftRotate : BlockType::FullLaserRightRotate;
  }
}

// Draws from the three fixed lasers and the randomizer with one result each, and leaves the
// rotating lasers out.
BlockType BlockPrefabController::RandomBoosterType() {
  switch (engine::Random::Range(0, 4)) {
    case 0: return BlockType::HorizontalLaser;
    case 1: return BlockType::VerticalLaser;
    case 2: return BlockType::FullLaser;
    default: return BlockType::Randomizer;
  }
}

}  // namespace orvane
