#pragma once
#include <string>

#include "platform/analytics/TrackingAuthorization.h"

namespace platform {

// This build behaves as the game's Android platform: no prompt, status -1, and a request only
// writes the warning "RequestATTPermission is only works on iOS version 14" and is never
// answered. A test may switch on the iOS mode: a flow, a status it sets, and requests it answers.
class SimulatedTrackingAuthorization final : public TrackingAuthorization {
 public:
  bool IsFlowAvailable() const override { return ios_; }
  int GetStatus() const override { return ios_ ? status_ : -1; }
  void RequestPermission(AnswerHandler onAnswer) override;

  void SetIosMode(bool ios, int status) {
    ios_ = ios;
    status_ = status;
  }
  // Answers the pending request with the system's text; false when none is pending.
  bool Answer(const std::string& status);
  int RequestCount() const { return requests_; }

  static SimulatedTrackingAuthorization* Current() { return CurrentSimulated(); }

 private:
  bool ios_ = false;
  int status_ = 0;
  int requests_ = 0;
  AnswerHandler pending_;
};

}  // namespace platform
