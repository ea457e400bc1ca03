#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonMath.h"
#include "engine/core/MathUtil.h"
#include "game/profile/PairMatchCategories.h"
#include "game/profile/PairMatchItemTypes.h"
#include "game/profile/PairMatchPacks.h"

namespace orvane {

// The primitives an item's model is built from.
inline constexpr std::array<std::string_view, 5> kPairMatchItemPrimitives = {"box", "sphere", "cylinder", "capsule",
                                                                             "cone"};

// True for one of kPairMatchItemPrimitives (exact, lower case).
inline bool IsPairMatchItemPrimitive(std::string_view primitive) {
  for (std::string_view known : kPairMatchItemPrimitives) {
    if (known == primitive) return true;
  }
  return false;
}

// One solid of an item's model and collider, placed in the item's local space (item scale 1).
// `size` holds full lengths, not halves:
//   box       extent along local x, y, z;
//   sphere    diameter `size.x` (y and z are authored equal to x);
//   cylinder  diameter `size.x`, height `size.y`, standing along local y;
//   capsule   diameter `size.x`, total height `size.y` including both caps (never below the
//             diameter), standing along local y;
//   cone      base diameter `size.x`, height `size.y`, tip towards local +y.
// `rotation` is in Euler degrees (engine::EulerToQuat) about the part's centre, which sits at
// `offset` from the item's origin.
struct PairMatchItemShapePart {
  std::string primitive = "box";
  engine::Vec3 size{1, 1, 1};
  engine::Vec3 offset{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};
  engine::Color color{};
};
ORVANE_JSON(PairMatchItemShapePart, primitive, size, offset, rotation, color)

// The physical body of an item kind: its mass and the parts of its model (its collider is fitted
// around them, see PairMatchItemCollider).
struct PairMatchItemShape {
  float mass = 1;
  std::vector<PairMatchItemShapePart> parts;
};
ORVANE_JSON(PairMatchItemShape, mass, parts)

// The catalogue entry of one item kind: its pack and category, the name of its template
// ("PairMatchItems/{PairMatchItemPrefabName}"), its display name, where the pack-reward preview
// places it, and its physical shape. Loaded and checked by PairMatchItemCatalog.
struct PairMatchItemConfig {
  PairMatchPacks PairMatchPack = PairMatchPacks::None;
  PairMatchItemTypes PairMatchItemType = PairMatchItemTypes::Acorn;
  PairMatchCategories PairMatchCategory = PairMatchCategories::Random;
  std::string PairMatchItemPrefabName;
  std::string PairMatchItemName;
  // 1-based slot of the item in the pack-reward preview.
  int PreviewOrder = 1;
  // Local position, rotation (Euler degrees) and scale of the model in the pack-reward preview.
  engine::Vec3 PreviewPosition{0, 0, 0};
  engine::Vec3 PreviewRotation{0, 180, 0};
  engine::Vec3 PreviewScale{72, 72, 72};
  PairMatchItemShape Shape;
};
ORVANE_JSON(PairMatchItemConfig, PairMatchPack, PairMatchItemType, PairMatchCategory, PairMatchItemPrefabName,
            PairMatchItemName, PreviewOrder, PreviewPosition, PreviewRotation, PreviewScale, Shape)

}  // namespace orvane
