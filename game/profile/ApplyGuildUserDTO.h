#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// A pending application to a closed team.
struct ApplyGuildUserDTO {
  std::string userId;
  std::string nickname;
  std::string socketId;
  std::int32_t applyTimestamp = 0;

  bool operator==(const ApplyGuildUserDTO&) const = default;
};
ORVANE_JSON(ApplyGuildUserDTO, userId, nickname, socketId, applyTimestamp)

}  // namespace orvane
