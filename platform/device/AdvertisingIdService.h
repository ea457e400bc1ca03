#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedAdvertisingIdService;

// The answer to an advertising-identifier request: the identifier (empty when there is none),
// whether the player allows ad tracking, and an error text (empty on success).
using AdvertisingIdCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

// The device's advertising identifier. A request is either refused at once or answered later, on
// the main thread, in the frame loop's asynchronous-completions phase.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class AdvertisingIdService : public ServiceSlot<AdvertisingIdService, SimulatedAdvertisingIdService> {
 public:
  virtual ~AdvertisingIdService() = default;

  // Asks for the identifier. False when the request is refused: the callback is then never called.
  virtual bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) = 0;
  // Delivers the answers that are due. The engine calls it once a frame in its
  // asynchronous-completions phase.
  virtual void DeliverCompletions() = 0;
};

extern template class ServiceSlot<AdvertisingIdService, SimulatedAdvertisingIdService>;

}  // namespace platform
