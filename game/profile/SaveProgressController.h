#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/CrownRushTiers.h"
#include "game/core/VexoLogController.h"
#include "game/profile/PairMatchItemTypes.h"
#include "game/profile/Progress.h"

namespace orvane {

class MatchTile;
class PairController;
class PairMatchItem;
class TimeController;

// The in-level snapshot: builds it from the live board and reads, writes and deletes the file
// "current_progress" (whole-file atomic writes). The operations that read the board
// (CreateProgressData and the item-kind check) are defined with the board, in
// gameplay/board/SaveProgressBoardReading.cpp. When to save, restore or discard a snapshot is
// the level course's decision. A persistent controller of the registry.
class SaveProgressController : public engine::Component {
 public:
  static constexpr std::string_view kProgressFileName = "current_progress";
  // A snapshot holds at most the items of a board (LevelData::kMaxBoardItems).
  static constexpr int kMaxProgressItems = 2048;
  // No row of the board has more tiles (the longest of GameplayBoardLayout's rows). The board
  // checks both limits against its own where it reads the board for a snapshot.
  static constexpr int kMaxMatchTileId = 7;

  SaveProgressController();

  void Start() override;

  // The snapshot of the board: `pairMatchItemList` the items still in play (the board's own list),
  // `matchTileList` the row's tiles. None for levels below 2 and when no item is left. Each item
  // gets the number of the first tile whose held item is present and is this item (0 for none; a
  // destroyed item is not held), its world position, its world rotation as Euler angles and its
  // local scale. Items already destroyed, and absent entries, are left out.
  std::optional<Progress> CreateProgressData(int levelId, int earnedStarCount, int consecutiveLostCountInLevel,
                                             int remainingSeconds, CrownRushTiers crownRushTier,
                                             const std::vector<PairMatchItem*>& pairMatchItemList,
                                             const std::vector<MatchTile*>& matchTileList) const;
  // Has the disk writer replace the file (engine::DiskWriter); a failure is logged only.
  void SaveProgressDataToLocal(const Progress& progress);
  // The stored snapshot; none when there is no file. A file that does not parse (see
  // ParseProgress) or holds no board the game can rebuild on a row of `matchTileCount` tiles (see
  // ValidateProgress, with the item kinds of the registry's PairController, else the shipped
  // catalogue) is deleted, the reason logged, and answered as none, so the level is generated anew.
  std::optional<Progress> LoadProgressDataFromLocal(int matchTileCount = kMaxMatchTileId);
  void DeleteProgressDataFromLocal();
  bool IsProgressDataExistInLocal() const;
  std::string GetProgressDataPath() const;

  // The snapshot a stored text holds: JSON within the engine's limits, every member of its type
  // and range, at most kMaxProgressItems items. None otherwise, with the reason in `error`.
  static std::optional<Progress> ParseProgress(std::string_view text, std::string* error = nullptr);

  // Why a snapshot cannot be restored on a row of `matchTileCount` tiles, where `hasConfiguration`
  // tells the item kinds that can be created; empty when it can. Checked: every item kind has a
  // configuration, every kind comes in threes, tile numbers lie within the row, no tile holds two
  // items, an item in a tile is marked as taken into the row, all numbers are finite.
  static std::string ValidateProgress(const Progress& progress, int matchTileCount,
                                      const std::function<bool(PairMatchItemTypes)>& hasConfiguration);

 private:
  int ClientTimestamp() const;

  // Whether an item kind can be created on the board: the registry's item kinds when it has them,
  // else the shipped catalogue's.
  bool HasConfiguration(PairMatchItemTypes type) const;

  engine::Ref<TimeController> _timeController;
  engine::Ref<PairController> _pairController;
  VexoLogController _logController;
};

}  // namespace orvane
