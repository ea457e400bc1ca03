#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "game/arcade/crowd/SkinRarityTypes.h"
#include "game/profile/SkinTypes.h"

namespace orvane {

// One skin as the content configures it: its rarity, the pictures of the shop, the model resource
// (SkinBinder loads "Skins/High/<SkinPrefabName>" or the low one) and its place in the sorted list.
struct SkinConfig {
  SkinRarityTypes SkinRarityType = SkinRarityTypes::Common;
  SkinTypes SkinType = SkinTypes::None;
  std::string SkinSilhouetteSprite;
  std::string SkinPreviewSprite;
  std::string SkinPrefabName;
  std::string SkinName;
  std::int32_t SkinOrder = 0;
  std::int32_t RequiredDiamondAmount = 0;
  float HitRadius = 0.5f;
  engine::Vec3 SkinPositionOffset{0};
  engine::Color SkinColor{1, 1, 1, 1};
};

// The gold price of a random unlock in one rarity.
struct SkinRarityConfig {
  SkinRarityTypes SkinRarityType = SkinRarityTypes::Common;
  std::int32_t DiamondCost = 0;
};

// The skins of assets/arcade/SkinConfigs.json ({"skins": [...], "rarities": [...]}) and why any
// record was refused. A skin record that is not an object, lacks a field, names an unknown skin or
// rarity, repeats a skin, or has no model name is refused with a line naming it; a rarity record
// likewise (a negative cost too); the others stay. Malformed JSON refuses the whole file.
struct SkinConfigs {
  std::vector<SkinConfig> skins;
  std::vector<SkinRarityConfig> rarities;
  std::vector<std::string> errors;

  static SkinConfigs Parse(std::string_view text);
  // The shipped file; nothing (and an error) when it is missing.
  static SkinConfigs LoadShipped();
};

}  // namespace orvane
