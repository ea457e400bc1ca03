#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace orvane {

// Keeps the push token of remote notifications in the preference "PushToken". Remote
// notifications are not used in this edition, so nothing registers for them.
class RemoteNotificationController : public engine::Component {
 public:
  static constexpr std::string_view kPushTokenKey = "PushToken";

  // The stored token; empty when there is none.
  std::string GetPushToken() const;
  // Stores the token; an empty one removes the preference.
  void SetPushToken(const std::string& pushToken);
};

}  // namespace orvane
