#pragma once
#include <cstdint>

#include "engine/core/Json.h"

namespace orvane {

// One block of a brick level's layout: its cell (column x from the left, row y from the top), its
// BlockType value and its health.
struct BlockDTO {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t type = 0;
  std::int32_t health = 0;
};
ORVANE_JSON(BlockDTO, x, y, type, health)

}  // namespace orvane
