#pragma once
#include <cstdint>

#include "engine/core/Json.h"

namespace orvane {

// The reach-level quest; a required level below 0 means there is no quest.
struct ReachLevelQuestDTO {
  std::int32_t requiredLevel = -1;

  bool operator==(const ReachLevelQuestDTO&) const = default;
};
ORVANE_JSON(ReachLevelQuestDTO, requiredLevel)

}  // namespace orvane
