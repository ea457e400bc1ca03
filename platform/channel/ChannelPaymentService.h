#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedChannelPaymentService;

// The status a pay result carries.
struct ChannelPayStatus {
  static constexpr std::int32_t Success = 1;
  static constexpr std::int32_t Failure = 0;
  static constexpr std::int32_t Cancel = -1;
};

// The answer to one order: the status (ChannelPayStatus), the pay code it answers and the
// channel's user data text.
using ChannelPayCallback = std::function<void(std::int32_t status, std::int32_t payCode, const std::string& userData)>;

// The distribution channel's payment service. An order shows the channel's payment screen and is
// answered later, on the main thread, in the frame loop's asynchronous-completions phase; never
// inside Order itself. Orders that were paid but whose answer never reached the game are kept by
// the channel as lost pay codes until the game clears them.
//
// Current() is the engine's instance (ServiceSlot): a simulated, scriptable one unless a test or
// the host puts another in place.
class ChannelPaymentService : public ServiceSlot<ChannelPaymentService, SimulatedChannelPaymentService> {
 public:
  virtual ~ChannelPaymentService() = default;

  // Orders the product of `payCode`; `callback` is the answer (none: the answer is dropped).
  virtual void Order(std::int32_t payCode, ChannelPayCallback callback) = 0;
  // The codes paid but not yet delivered, oldest first; none when the channel has no list.
  virtual std::optional<std::vector<std::int32_t>> LostPayCodes() = 0;
  // Removes one occurrence of `payCode` from the lost codes; nothing when it is not there. False
  // when the channel could not keep the change (the code may be listed again later).
  virtual bool Clear(std::int32_t payCode) = 0;
  // Removes one occurrence of each code, in one change of the list; false as for Clear.
  virtual bool ClearAll(const std::vector<std::int32_t>& payCodes) = 0;
  virtual bool SupportsExitDialog() = 0;
  virtual void OpenExitDialog() = 0;
  // Delivers the answers that are due. The engine calls it once a frame.
  virtual void DeliverCompletions() = 0;
};

extern template class ServiceSlot<ChannelPaymentService, SimulatedChannelPaymentService>;

}  // namespace platform
