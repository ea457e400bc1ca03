#pragma once
#include "engine/text/DateTime.h"

namespace orvane {

// What the app store tells of a subscription pack: whether the player is subscribed, whether it
// has expired, and when it expires.
struct SubscriptionInfo {
  bool IsSubscribed = false;
  bool IsExpired = false;
  engine::DateTime ExpireDate;
};

}  // namespace orvane
