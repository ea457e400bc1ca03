#include "platform/device/SimulatedAdvertisingIdService.h"

#include <utility>

#include "engine/core/Log.h"

namespace platform {

void SimulatedAdvertisingIdService::SetAnswer(std::string advertisingId, bool trackingEnabled, std::string error) {
  advertisingId_ = std::move(advertisingId);
  trackingEnabled_ = trackingEnabled;
  error_ = std::move(error);
}

bool SimulatedAdvertisingIdService::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
  ++requestCount_;
  if (refuse_) {
    ++refusedCount_;
    return false;
  }
  pending_.push_back({std::move(callback), advertisingId_, trackingEnabled_, error_, delayFrames_});
  return true;
}

void SimulatedAdvertisingIdService::DeliverCompletions() {
  if (pending_.empty()) return;
  // Answers due now leave the queue before any callback runs, so a callback may request again.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& answer : due) {
    if (!answer.callback) continue;
    try {
      answer.callback(answer.advertisingId, answer.trackingEnabled, answer.error);
    } catch (...) {
      engine::Debug::LogCurrentException("advertising identifier callback");
    }
  }
}

}  // namespace platform
