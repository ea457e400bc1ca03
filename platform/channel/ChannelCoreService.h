#pragma once
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedChannelCoreService;

// The distribution channel's core service: its privacy-policy and user-agreement pages (opened
// over the game; nothing answers) and the device id it knows the phone by.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class ChannelCoreService : public ServiceSlot<ChannelCoreService, SimulatedChannelCoreService> {
 public:
  virtual ~ChannelCoreService() = default;

  virtual void OpenPrivacyPolicy() = 0;
  virtual void OpenUserAgreementWebPage() = 0;
  virtual std::string DeviceId() = 0;
};

extern template class ServiceSlot<ChannelCoreService, SimulatedChannelCoreService>;

}  // namespace platform
