/*
 * Keeps one permission request until a test answers it, in iOS mode only.
 */
#include "platform/analytics/SimulatedTrackingAuthorization.h"

#include <utility>

#include "engine/core/Log.h"

namespace platform {

void SimulatedTrackingAuthorization::RequestPermission(AnswerHandler onAnswer) {
  if (!ios_) {
    engine::Debug::LogWarning("RequestATTPermission is only works on iOS version 14");
    // Leaves before the count and the store, so onAnswer is dropped.
    return;
  }
  ++requests_;
  pending_ = std::move(onAnswer);
}

bool SimulatedTrackingAuthorization::Answer(const std::string& status) {
  if (!pending_) return false;
  // Emptied first, so the handler may request again from inside its call.
  AnswerHandler handler = std::exchange(pending_, nullptr);
  handler(status);
  return true;
}

}  // namespace platform
