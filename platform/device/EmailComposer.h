#pragma once
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedEmailComposer;

// The phone's mail composer: opens a new mail to `address` with a subject, a body and one file
// attached (a path in the data folder). The player sends it or not; the game never learns which.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class EmailComposer : public ServiceSlot<EmailComposer, SimulatedEmailComposer> {
 public:
  virtual ~EmailComposer() = default;

  virtual void SendEmailWithAttachment(const std::string& address, const std::string& subject, const std::string& body,
                                       const std::string& attachmentPath) = 0;
};

extern template class ServiceSlot<EmailComposer, SimulatedEmailComposer>;

}  // namespace platform
