#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// One pending application to a closed team.
struct ApplyGuildUserDTO {
  std::string userId;
  std::string nickname;
  std::string socketId;  // the applicant's chat connection, carried
  std::int32_t applyTimestamp = 0;

  bool operator==(const ApplyGuildUserDTO&) const = default;
};
ORVANE_JSON(ApplyGuildUserDTO, userId, nickname, socketId, applyTimestamp)

}  // namespace orvane
