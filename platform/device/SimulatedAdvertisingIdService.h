#pragma once
#include <string>
#include <vector>

#include "platform/DelayedAnswers.h"
#include "platform/device/AdvertisingIdService.h"

namespace platform {

// The advertising identifier of headless runs, tests and the desktop. By default every request is
// answered one frame later with the all-zero identifier, tracking off and no error (what a phone
// that limits ad tracking answers). Tests script refusals, the answer and its delay.
class SimulatedAdvertisingIdService final : public AdvertisingIdService {
 public:
  static constexpr const char* kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

  bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) override;
  void DeliverCompletions() override;

  // Refuse every request from now on (or accept them again).
  void SetRefuseRequests(bool refuse) { refuse_ = refuse; }
  // The answer of requests made from now on.
  void SetAnswer(std::string advertisingId, bool trackingEnabled, std::string error);
  // How many frames after the request the answer comes (at least 1).
  void SetAnswerDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }

  // Every request, refused ones included.
  int RequestCount() const { return requestCount_; }
  int RefusedCount() const { return refusedCount_; }
  // Accepted requests not yet answered.
  int PendingCount() const { return pending_.PendingCount(); }

  // Without an engine nothing could ever deliver an answer, so that fallback refuses every request.
  static void PrepareFallback(SimulatedAdvertisingIdService& fallback) { fallback.SetRefuseRequests(true); }
  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedAdvertisingIdService* Current() { return CurrentSimulated(); }

 private:
  struct Pending {
    AdvertisingIdCallback callback;
    std::string advertisingId;
    bool trackingEnabled = false;
    std::string error;
  };

  bool refuse_ = false;
  std::string advertisingId_ = kZeroIdentifier;
  bool trackingEnabled_ = false;
  std::string error_;
  int delayFrames_ = 1;
  int requestCount_ = 0;
  int refusedCount_ = 0;
  DelayedAnswers<Pending> pending_;
};

}  // namespace platform
