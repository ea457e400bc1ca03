#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedRemoteSettings;

// The remote-settings service: integer values by key that a deployment changes without a new
// build, and a notification, on the main thread, whenever a new set has arrived.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place. Subscribers of Updated() belong to the service they subscribed
// on.
class RemoteSettings : public ServiceSlot<RemoteSettings, SimulatedRemoteSettings> {
 public:
  virtual ~RemoteSettings() = default;

  // The value of `key`, or `defaultValue` when the settings do not hold it.
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual bool HasKey(const std::string& key) = 0;

  // Raised after new settings arrived.
  engine::Event<>& Updated() { return updated_; }

 protected:
  engine::Event<> updated_;
};

extern template class ServiceSlot<RemoteSettings, SimulatedRemoteSettings>;

}  // namespace platform
