#pragma once
#include <cstdint>

#include "engine/core/Json.h"

namespace orvane {

// The collect-stars quest; a required amount below 0 means there is no quest.
struct CollectStarQuestDTO {
  std::int32_t requiredStarAmount = -1;
  std::int32_t currentStarAmount = -1;

  bool operator==(const CollectStarQuestDTO&) const = default;
};
ORVANE_JSON(CollectStarQuestDTO, requiredStarAmount, currentStarAmount)

}  // namespace orvane
