#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Transform.h"
#include "game/gameplay/board/GameplayBoardLayout.h"
#include "game/gameplay/board/MatchTile.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/profile/SaveProgressController.h"

// The two operations of the in-level snapshot that read the board: the snapshot of the live items
// and tiles, and whether an item kind can be created again. They sit with the board so that the
// profile, which keeps the snapshot's file, needs nothing of the gameplay.

namespace orvane {

// The snapshot's row limit is the board's (the item limit is checked with the level records).
static_assert(SaveProgressController::kMaxMatchTileId ==
              std::max({GameplayBoardLayout::kMatchPointTileCount, GameplayBoardLayout::kMatchPoint5TileCount,
                        GameplayBoardLayout::kMatchPoint6TileCount}));

std::optional<Progress> SaveProgressController::CreateProgressData(int levelId, int earnedStarCount,
                                                                   int consecutiveLostCountInLevel,
                                                                   int remainingSeconds, CrownRushTiers crownRushTier,
                                                                   const std::vector<PairMatchItem*>& pairMatchItemList,
                                                                   const std::vector<MatchTile*>& matchTileList) const {
  if (levelId < 2) return std::nullopt;
  Progress progress;
  progress.LevelId = levelId;
  progress.EarnedStarCount = earnedStarCount;
  progress.RemainingSeconds = remainingSeconds;
  progress.ConsecutiveLostCountInLevel = consecutiveLostCountInLevel;
  progress.CrownRushTier = crownRushTier;
  progress.ProgressItems.reserve(pairMatchItemList.size());
  for (PairMatchItem* item : pairMatchItemList) {
    if (!engine::IsAlive(item)) continue;
    ProgressItem entry;
    entry.PairMatchItemType = item->PairMatchItemType;
    entry.IsActivated = item->IsActivated();
    for (const MatchTile* tile : matchTileList) {
      if (engine::IsAlive(tile) && tile->GetHoldingPairMatchItem() == item) {
        entry.MatchTileId = tile->MatchTileId;
        break;
      }
    }
    const engine::Transform* transform = item->GetTransform();
    entry.ItemPosition = transform->GetPosition();
    entry.ItemRotation = engine::QuatToEuler(transform->GetRotation());
    entry.ItemScale = transform->GetLocalScale();
    progress.ProgressItems.push_back(entry);
  }
  if (progress.ProgressItems.empty()) return std::nullopt;
  progress.SaveTimestamp = ClientTimestamp();
  return progress;
}

bool SaveProgressController::HasConfiguration(PairMatchItemTypes type) const {
  if (const PairController* pairs = _pairController.Get()) {
    return pairs->GetAppropriatePairMatchItemConfigFromPairMatchItemType(type) != nullptr;
  }
  return PairMatchItemCatalog::Current().Contains(type);
}

}  // namespace orvane
