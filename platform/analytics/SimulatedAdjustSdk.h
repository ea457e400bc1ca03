#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AdjustSdk.h"

namespace platform {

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
