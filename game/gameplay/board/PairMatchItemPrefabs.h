#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/board/PairMatchItemConfig.h"

namespace orvane {

// The resource folder of the item templates: "PairMatchItems/{PairMatchItemPrefabName}".
inline constexpr std::string_view kPairMatchItemsResourcesRootFolder = "PairMatchItems";

// The template name of a configuration.
std::string PairMatchItemPrefabPath(const PairMatchItemConfig& pairMatchItemConfig);

// Registers one item template per configuration of the shipped catalogue (or of the given one),
// so that engine::Resources::Instantiate("PairMatchItems/Acorn") builds an Acorn. The gameplay's
// front door (RegisterGameplayContent) registers them once; calling it again registers the
// templates anew.
void RegisterPairMatchItemPrefabs();
void RegisterPairMatchItemPrefabs(const PairMatchItemCatalog& catalog);

// Which parts of a shape the item's collider is fitted around: every part whose longest extent is
// at least BoardPhysicsSettings::kItemColliderMinLengthShare of the longest part's (so always that
// one).
std::vector<bool> PairMatchItemCollidingParts(const PairMatchItemShape& shape);

// The one collider an item has on the pile: the box around its colliding parts, or, for a round
// item (its largest colliding part a sphere, its box close to a cube), a ball of that box's mean
// size. A model of many parts touches, rests and is found by touches through this one shape,
// which keeps a pile of hundreds of items cheap to simulate.
struct PairMatchItemColliderShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  engine::Vec3 center{0.0f};  // in the configuration's frame (where the part offsets are given)
  engine::Vec3 size{1.0f};    // full extents; a ball's diameter in each
};
PairMatchItemColliderShape PairMatchItemCollider(const PairMatchItemShape& shape);

// Builds an item's template under `root`: one child object per shape part with its mesh and
// colour (on the item layer, 20), placed around the collider's centre, and on `root` the collider,
// the Rigidbody with the shape's mass and the PairMatchItem of the configuration's kind.
void BuildPairMatchItemModel(engine::GameObject& root, const PairMatchItemConfig& pairMatchItemConfig);

}  // namespace orvane
