#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/arcade/BlockDTO.h"

namespace orvane {

// One level of the brick breaker: its number, how many balls the player launches each turn and
// the layout.
struct BrickLevel {
  std::int32_t id = 0;
  std::int32_t balls = 1;
  std::vector<BlockDTO> blocks;
};

// The levels of assets/arcade/BrickLevels.json ({"levels": [...]}) and the reasons any was
// refused. A level whose record is not an object, lacks its fields, names a block type outside the
// table, a negative health, a cell outside the field or fewer than one ball is refused with a line
// naming it; the others stay playable. Malformed JSON refuses the whole file with one line.
struct BrickLevels {
  static constexpr int kColumns = 7;
  static constexpr int kRows = 12;

  std::vector<BrickLevel> levels;
  std::vector<std::string> errors;

  static BrickLevels Parse(std::string_view text);
  // The shipped file; no levels (and an error) when it is missing.
  static BrickLevels LoadShipped();
  const BrickLevel* Find(std::int32_t id) const;
};

}  // namespace orvane
