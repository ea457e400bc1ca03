#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/PairMatchItemTypes.h"
#include "game/profile/CrownRushTiers.h"
#include "game/profile/Progress.h"

namespace orvane {

class PairMatchItemCatalog;
class TimeController;

// What the snapshot needs of one item on the board. The board describes its items with these;
// `itemId` is the item's identity (its instance id), matched against the tiles' held items.
struct ProgressItemSource {
  int itemId = 0;
  PairMatchItemTypes pairMatchItemType{};
  bool isActivated = false;
  engine::Vec3 worldPosition{0, 0, 0};
  engine::Quat worldRotation = engine::kQuatIdentity;
  engine::Vec3 localScale{1, 1, 1};
};

// What the snapshot needs of one match tile: its number and the identity of the item it holds,
// none when it is empty or its item has been destroyed.
struct MatchTileSource {
  int matchTileId = 0;
  std::optional<int> holdingItemId;
};

// The in-level snapshot: builds it from the board and reads, writes and deletes the file
// "current_progress" (whole-file atomic writes). When to save, restore or discard a snapshot is
// the level course's decision. A persistent controller of the registry.
class SaveProgressController : public engine::Component {
 public:
  static constexpr std::string_view kProgressFileName = "current_progress";
  // A snapshot holds at most the items of a board.
  static constexpr int kMaxProgressItems = LevelData::kMaxBoardItems;

  SaveProgressController();

  void Start() override;

  // The snapshot of the board, or none for levels below 2 and for an empty item list. Each item
  // gets the number of the first tile that holds it (0 for none) and its rotation as Euler angles.
  std::optional<Progress> CreateProgressData(int levelId, int earnedStarCount, int consecutiveLostCountInLevel,
                                             int remainingSeconds, CrownRushTiers crownRushTier,
                                             const std::vector<ProgressItemSource>& pairMatchItemList,
                                             const std::vector<MatchTileSource>& matchTileList) const;
  // Replaces the file; a failure is logged only.
  void SaveProgressDataToLocal(const Progress& progress);
  // The stored snapshot; none when there is no file, and none (the file deleted, the reason
  // logged) when it does not parse (see ParseProgress).
  std::optional<Progress> LoadProgressDataFromLocal();
  // The stored snapshot when it also fits the board it is to be restored on (see
  // ValidateProgress); a snapshot that does not fit is deleted, logged and answered as none, so
  // the level is generated anew.
  std::optional<Progress> LoadProgressDataFromLocal(int matchTileCount, const PairMatchItemCatalog& catalog);
  void DeleteProgressDataFromLocal();
  bool IsProgressDataExistInLocal() const;
  std::string GetProgressDataPath() const;

  // The snapshot a stored text holds: JSON within the engine's limits, every member of its type
  // and range, at most kMaxProgressItems items. None otherwise, with the reason in `error`.
  static std::optional<Progress> ParseProgress(std::string_view text, std::string* error = nullptr);

  // Why a snapshot cannot be restored on a row of `matchTileCount` tiles with the item kinds of
  // `catalog`; empty when it can. Checked: every item kind has a configuration, every kind comes
  // in threes, tile numbers lie within the row, no tile holds two items, all numbers are finite.
  static std::string ValidateProgress(const Progress& progress, int matchTileCount,
                                      const PairMatchItemCatalog& catalog);

 private:
  int ClientTimestamp() const;

  engine::Ref<TimeController> _timeController;
  VexoLogController _logController;
};

}  // namespace orvane
