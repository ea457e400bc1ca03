#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/JsonMath.h"
#include "engine/core/MathUtil.h"
#include "game/core/CrownRushTiers.h"
#include "game/profile/PairMatchItemTypes.h"

namespace orvane {

// One item still in play in an interrupted level.
struct ProgressItem {
  PairMatchItemTypes PairMatchItemType{};
  // The item has been taken into the row.
  bool IsActivated = false;
  // The number of the match tile that holds the item (tiles count from 1), 0 for none.
  std::int32_t MatchTileId = 0;
  engine::Vec3 ItemPosition{0, 0, 0};
  // World rotation as Euler angles in degrees.
  engine::Vec3 ItemRotation{0, 0, 0};
  engine::Vec3 ItemScale{0, 0, 0};
};
ORVANE_JSON(ProgressItem, PairMatchItemType, IsActivated, MatchTileId, ItemPosition, ItemRotation, ItemScale)

// The snapshot of an interrupted level: the board, the stars, the countdown and the UFO Rush
// tier, stored as the file "current_progress".
struct Progress {
  std::int32_t LevelId = 0;
  std::int32_t EarnedStarCount = 0;
  std::int32_t RemainingSeconds = 0;
  // The device's local wall-clock time read as UTC when the snapshot was made.
  std::int32_t SaveTimestamp = 0;
  std::int32_t ConsecutiveLostCountInLevel = 0;
  CrownRushTiers CrownRushTier = CrownRushTiers::None;
  std::vector<ProgressItem> ProgressItems;
};
ORVANE_JSON(Progress, LevelId, EarnedStarCount, RemainingSeconds, SaveTimestamp, ConsecutiveLostCountInLevel,
            CrownRushTier, ProgressItems)

}  // namespace orvane
