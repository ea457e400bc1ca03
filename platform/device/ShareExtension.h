#pragma once
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedShareExtension;

// Which application asks for the share sheet: the phone's application context.
struct ShareContext {
  std::string applicationId;

  bool operator==(const ShareContext&) const = default;
};

// The phone's share sheet: ShareText opens the system's chooser (titled `chooserTitle`) with a
// text under a title; the player picks an app or cancels, and the game never learns which.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class ShareExtension : public ServiceSlot<ShareExtension, SimulatedShareExtension> {
 public:
  virtual ~ShareExtension() = default;

  // The context of the running application.
  static ShareContext ApplicationContext() { return {"orvane"}; }

  virtual void ShareText(const ShareContext& context, const std::string& title, const std::string& text,
                         const std::string& chooserTitle) = 0;
};

extern template class ServiceSlot<ShareExtension, SimulatedShareExtension>;

}  // namespace platform
