#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedAdjustSdk;

struct AdjustConfig {
  std::string appToken;
  std::string environment;
  bool allowSuppressLogLevel = false;
};

// One event addressed by its token, with callback parameters and an optional revenue.
struct AdjustEvent {
  std::string eventToken;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
  std::optional<double> revenue;
  std::string currency;
  std::string transactionId;
};

// The Adjust attribution SDK as the game uses it.
class AdjustSdk : public ServiceSlot<AdjustSdk, SimulatedAdjustSdk> {
 public:
  virtual ~AdjustSdk() = default;
  virtual void SetLogLevel(const std::string& logLevel) = 0;
  virtual void Start(const AdjustConfig& config) = 0;
  virtual void TrackEvent(const AdjustEvent& event) = 0;
};

extern template class ServiceSlot<AdjustSdk, SimulatedAdjustSdk>;

}  // namespace platform
