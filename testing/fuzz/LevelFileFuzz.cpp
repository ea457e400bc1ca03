// A level file (the preference value "Levels" or the shipped resource): parsed, and every level it
// keeps put through what the level controller does with it: the sort, the cycle past the last
// level and the size tier. Every kept level must be playable within the bounds.
#include <optional>
#include <string>

#include "game/gameplay/levels/LevelData.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  std::string why;
  const std::optional<orvane::LevelsDTO> file = orvane::LevelData::Parse(fuzz_support::Text(data, size), &why);
  if (!file) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  const auto sorted = orvane::LevelData::SortLevelDataByLevelId(file->levels);
  FUZZ_CHECK(sorted.size() == file->levels.size());
  if (sorted.empty()) return 0;
  const int last = sorted.back().levelId;
  for (const orvane::LevelDTO& level : sorted) {
    FUZZ_CHECK(orvane::LevelData::Validate(level).empty());
    FUZZ_CHECK(level.tutorialItems.size() <= static_cast<std::size_t>(orvane::LevelData::kMaxBoardItems));
    const int wanted = orvane::LevelData::CycleLevelId(level.levelId + 25, last);
    FUZZ_CHECK(wanted <= last || level.levelId + 25 <= last);
    if (level.isTutorialLevel) continue;
    FUZZ_CHECK(level.rowCount * level.columnCount <=
               orvane::LevelData::kMaxGridCells * orvane::LevelData::kMaxGridCells);
    for (int tier : {0, 3, 10}) {
      const auto [rows, columns] = orvane::LevelData::LevelSizeTierShape(level.rowCount, level.columnCount, tier, 1.1f);
      FUZZ_CHECK(rows >= 0 && columns >= rows);
    }
  }
  return 0;
}
