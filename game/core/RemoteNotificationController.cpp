/*
 * Keeps the token as one string preference, treating "no token" and "empty token" as the same
 * state: reading a missing key gives an empty string.
 */
#include "game/core/RemoteNotificationController.h"

#include "engine/storage/Preferences.h"

namespace orvane {

std::string RemoteNotificationController::GetPushToken() const {
  return engine::Preferences::GetString(std::string(kPushTokenKey), "");
}

void RemoteNotificationController::SetPushToken(const std::string& pushToken) {
  if (pushToken.empty()) {
    engine::Preferences::DeleteKey(std::string(kPushTokenKey));
  } else {
    engine::Preferences::SetString(std::string(kPushTokenKey), pushToken);
  }
}

}  // namespace orvane
