#pragma once
#include <cstdint>

#include "engine/core/Json.h"

namespace orvane {

// The quest of the arcade prototypes; the profile reads it once to seed the collect-stars quest.
struct DestroyBricksQuestDTO {
  std::int32_t requiredDestroyAmount = -1;
  std::int32_t currentDestroyAmount = -1;

  bool operator==(const DestroyBricksQuestDTO&) const = default;
};
ORVANE_JSON(DestroyBricksQuestDTO, requiredDestroyAmount, currentDestroyAmount)

}  // namespace orvane
