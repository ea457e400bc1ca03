#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedChannelAdService;

// The result an ad display reports.
struct ChannelAdResult {
  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t Failed = 1;
  static constexpr std::int32_t NotReady = -1;
};

// What the channel passes along with a result (its ad network's values); the game ignores it.
struct ChannelAdParams {
  std::map<std::string, std::string> values;
};

using ChannelAdCallback = std::function<void(std::int32_t result, const ChannelAdParams& params)>;

// The distribution channel's ad service: ads addressed by placement name. A display opened with a
// callback reports its result once, later, on the main thread in the frame loop's
// asynchronous-completions phase; one opened without a callback reports nothing. Sizes and
// positions are screen pixels.
//
// Current() is the engine's instance (ServiceSlot): a simulated, scriptable one unless a test or
// the host puts another in place.
class ChannelAdService : public ServiceSlot<ChannelAdService, SimulatedChannelAdService> {
 public:
  virtual ~ChannelAdService() = default;

  virtual bool IsReady(const std::string& placement) = 0;
  // Opens the placement; `callback` (may be empty) receives the result (ChannelAdResult).
  virtual void Open(const std::string& placement, ChannelAdCallback callback) = 0;
  virtual void OpenNative(const std::string& placement, std::int32_t width, std::int32_t height, std::int32_t x,
                          std::int32_t y) = 0;
  virtual void Close(const std::string& placement) = 0;
  // The channel's level gate: whether the placement may open for a player at `level`.
  virtual bool IsOpenInLevel(const std::string& placement, std::int32_t level) = 0;
  // Delivers the results that are due. The engine calls it once a frame.
  virtual void DeliverCompletions() = 0;
};

extern template class ServiceSlot<ChannelAdService, SimulatedChannelAdService>;

}  // namespace platform
