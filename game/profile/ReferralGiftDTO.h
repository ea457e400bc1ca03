#pragma once
#include <string>

#include "engine/core/Json.h"

namespace orvane {

// A referral gift waiting for the player, as the backend sends it.
struct ReferralGiftDTO {
  std::string giftId;
  std::string userId;
  std::string userName;

  bool operator==(const ReferralGiftDTO&) const = default;
};
ORVANE_JSON(ReferralGiftDTO, giftId, userId, userName)

}  // namespace orvane
