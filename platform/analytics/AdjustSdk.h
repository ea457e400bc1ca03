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

// Adjust on this machine: records the start (whether a token was set, never its value) and the
// events.
class SimulatedAdjustSdk final : public AdjustSdk {
 public:
  void SetLogLevel(const std::string& logLevel) override { logLevel_ = logLevel; }
  void Start(const AdjustConfig& config) override;
  void TrackEvent(const AdjustEvent& event) override;

  bool Started() const { return started_; }
  const std::vector<AdjustEvent>& Events() const { return events_; }
  const std::vector<std::string>& JournalLines() const { return journal_; }

  static SimulatedAdjustSdk* Current() { return CurrentSimulated(); }

 private:
  bool started_ = false;
  std::string logLevel_;
  std::vector<AdjustEvent> events_;
  std::vector<std::string> journal_;
};

}  // namespace platform
