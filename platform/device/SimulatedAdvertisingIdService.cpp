/*
 * Queues each accepted request with its answer, then calls back from DeliverCompletions() once its
 * delay has passed.
 */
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
  // Copies the answer at request time, so a later SetAnswer() cannot change a request already
  // waiting.
  pending_.Push({std::move(callback), advertisingId_, trackingEnabled_, error_}, delayFrames_);
  return true;
}

void SimulatedAdvertisingIdService::DeliverCompletions() {
  for (auto& answer : pending_.TakeDue()) {
    if (!answer.callback) continue;
    try {
      answer.callback(answer.advertisingId, answer.trackingEnabled, answer.error);
    } catch (...) {
      // Caught per answer, so one throwing callback does not keep the others from theirs.
      engine::Debug::LogCurrentException("advertising identifier callback");
    }
  }
}

}  // namespace platform
