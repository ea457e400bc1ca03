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

}  // namespace platform
