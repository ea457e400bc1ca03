#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/arcade/BlockType.h"

namespace orvane {

// One block template: the type it carries and the prefab that builds it.
struct BlockTemplate {
  BlockType Type = BlockType::Brick;
  std::string Prefab;
};

// The table from block type to block template, filled from BlockPrefabs when the component starts,
// and the random picks of a brick, a laser and a booster (uniform draws of the engine's Random).
// A type without a template, or a second template for one type, is logged; its lookups answer an
// empty name, which the caller skips.
class BlockPrefabController : public engine::Component {
 public:
  std::vector<BlockTemplate> BlockPrefabs;

  void Start() override;
  // Builds the table now (Start does it once; a caller that needs it earlier may call it).
  void BuildTable();

  const std::string& GetBlockPrefab(BlockType blockType);
  const std::string& GetRandomBrick() { return GetBlockPrefab(RandomBrickType()); }
  const std::string& GetRandomLaser() { return GetBlockPrefab(RandomLaserType()); }
  const std::string& GetRandomBooster() { return GetBlockPrefab(RandomBoosterType()); }

  // The draws behind the picks.
  static BlockType RandomBrickType();
  static BlockType RandomLaserType();
  static BlockType RandomBoosterType();

 private:
  bool _built = false;
  std::map<BlockType, std::string> _blockPrefabDictionary;
};

}  // namespace orvane
