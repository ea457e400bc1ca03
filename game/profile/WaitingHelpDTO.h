#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Json.h"
#include "game/profile/LifeEarnTypes.h"

namespace orvane {

// One help a team member gave the player: from the backend's waiting helps and from the help
// messages of the team's chat. `remainingHelpCount` 0 or less means the request is used up.
struct WaitingHelpDTO {
  LifeEarnTypes helpEarnType{};
  std::string helpId;
  std::string senderId;
  std::string senderName;
  std::int32_t helpCount = 0;
  std::int32_t remainingHelpCount = 0;

  bool operator==(const WaitingHelpDTO&) const = default;
};
ORVANE_JSON(WaitingHelpDTO, helpEarnType, helpId, senderId, senderName, helpCount, remainingHelpCount)

}  // namespace orvane
