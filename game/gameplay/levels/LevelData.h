#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gameplay/levels/LevelsDTO.h"

namespace orvane {

// Reading and checking the level file, and the arithmetic of the level cycle and size tier.
class LevelData {
 public:
  // The level number of the testers' level, which may stand below 1.
  static constexpr int kTestLevelId = -100;
  // Bounds a level record must keep to be played.
  static constexpr int kMaxGridCells = 20;
  static constexpr int kMaxPairCount = 50;
  static constexpr int kMaxLevelTime = 24 * 3600;
  // The scale an item may have on each axis. The shipped levels use 1.2 to 1.3; at 3 one item
  // spans well over a third of the board's 8-unit view, and below 0.5 it is less than half the
  // size its model was shaped at, too small to find and tap on a phone.
  static constexpr float kMinItemScale = 0.5f;
  static constexpr float kMaxItemScale = 3.0f;
  // No board holds more items than this, whether generated, a tutorial's fixed items or restored
  // from a snapshot (a generated board holds at most kMaxGridCells squared, raised by the size
  // tier); the tutorial steps are bounded alike.
  static constexpr int kMaxBoardItems = 2048;

  // Parses the level file. Records that break the bounds above, or whose members have the wrong
  // type or range, are logged and left out; the rest is kept. An empty optional when the text is
  // not a level file at all, or breaks the JSON limits (`error` then says why).
  static std::optional<LevelsDTO> Parse(std::string_view text, std::string* error = nullptr);
  // Why a record cannot be played; empty when it can.
  static std::string Validate(const LevelDTO& level);

  // A new list in ascending levelId; equal ids keep their order.
  static std::vector<LevelDTO> SortLevelDataByLevelId(const std::vector<LevelDTO>& levels);
  // The number loaded for `levelId` when the last level is `lastLevelId`: itself up to the last
  // level, then cycling through the last twenty.
  static int CycleLevelId(int levelId, int lastLevelId);
  // The board shape of a level under the level-size tier: about multiplier^tier times the cells,
  // as rows <= columns (rounding to even at halves).
  static std::pair<int, int> LevelSizeTierShape(int rowCount, int columnCount, int tier, float multiplier);
  // Rounds to the nearest integer, halves to the even one.
  static double RoundHalfToEven(double value);
};

}  // namespace orvane
