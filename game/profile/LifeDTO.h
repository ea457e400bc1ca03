#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"
#include "game/profile/LifeEarnTypes.h"

namespace orvane {

// One gift of lives waiting in the life inventory; two gifts with the same id are the same gift.
struct LifeDTO {
  std::string id;
  LifeEarnTypes lifeEarnType{};
  std::string senderId;
  std::string senderName;
  std::int32_t lifeCount = 0;

  bool operator==(const LifeDTO&) const = default;
};
ORVANE_JSON(LifeDTO, id, lifeEarnType, senderId, senderName, lifeCount)

}  // namespace orvane
