#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/PairMatchItemCatalog.h"
#include "game/gameplay/PairMatchItemConfig.h"

namespace orvane {

// The resource folder of the item templates: "PairMatchItems/{PairMatchItemPrefabName}".
inline constexpr std::string_view kPairMatchItemsResourcesRootFolder = "PairMatchItems";

// The template name of a configuration.
std::string PairMatchItemPrefabPath(const PairMatchItemConfig& pairMatchItemConfig);

// Registers one item template per configuration of the shipped catalogue (or of the given one),
// so that engine::Resources::Instantiate("PairMatchItems/Acorn") builds an Acorn. Whoever builds
// the gameplay scene calls it; calling it again registers the templates anew.
void RegisterPairMatchItemPrefabs();
void RegisterPairMatchItemPrefabs(const PairMatchItemCatalog& catalog);

// Which parts of a shape get a collider: every part whose longest extent is at least
// BoardPhysicsSettings::kItemColliderMinLengthShare of the longest part's (so always that one).
std::vector<bool> PairMatchItemCollidingParts(const PairMatchItemShape& shape);

// Builds an item's template under `root`: one child object per shape part with its mesh, colour
// and collider (on the item layer, 20), and on `root` the Rigidbody with the shape's mass and the
// PairMatchItem of the configuration's kind.
void BuildPairMatchItemModel(engine::GameObject& root, const PairMatchItemConfig& pairMatchItemConfig);

}  // namespace orvane
