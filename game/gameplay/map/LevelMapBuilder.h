#pragma once
#include <string_view>

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

namespace orvane {

class LevelMapUI;

// The level map's pieces: the level button template of its list and the map itself.
//
// The map is a column five levels wide; its path runs down the list (level 1 on top), left to
// right in one row and right to left in the next, so the arrow after every fifth level (the one
// the map calls up) points to the row below.
struct LevelMapBuilder {
  static constexpr std::string_view kLevelMapItem = "LevelMap/LevelMapItem";
  static constexpr engine::Vec2 kItemSize{100.0f, 100.0f};
  static constexpr engine::Vec2 kItemSpacing{24.0f, 48.0f};
  static constexpr int kItemsPerRow = 5;
  static constexpr int kBufferRows = 2;

  // Registers the level button template; calling it again registers it anew.
  static void Register();

  // A map of `width` under `parent`, its centre `position` away from the parent's `anchor`, that
  // follows the height of `dragArea`.
  static LevelMapUI* Build(engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 position, float width,
                           engine::RectTransform* dragArea);
};

}  // namespace orvane
