#pragma once
#include <functional>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedTrackingAuthorization;

// The system's app-tracking authorisation (a phone service): whether the prompt exists, the
// current status as a number, and the prompt, whose answer comes back later as text to the
// callback given.
class TrackingAuthorization : public ServiceSlot<TrackingAuthorization, SimulatedTrackingAuthorization> {
 public:
  using AnswerHandler = std::function<void(const std::string&)>;
  virtual ~TrackingAuthorization() = default;
  virtual bool IsFlowAvailable() const = 0;
  virtual int GetStatus() const = 0;
  virtual void RequestPermission(AnswerHandler onAnswer) = 0;
};

extern template class ServiceSlot<TrackingAuthorization, SimulatedTrackingAuthorization>;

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
