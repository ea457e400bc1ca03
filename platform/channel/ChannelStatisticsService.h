#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedChannelStatisticsService;

// The distribution channel's statistics service: custom events with attributes, and the three
// level events. Sending is fire-and-forget: nothing answers.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class ChannelStatisticsService : public ServiceSlot<ChannelStatisticsService, SimulatedChannelStatisticsService> {
 public:
  virtual ~ChannelStatisticsService() = default;

  virtual void CustomEvent(const std::string& eventId, const std::map<std::string, std::string>& attributes) = 0;
  virtual void LevelStarted(const std::string& level) = 0;
  virtual void LevelFinished(const std::string& level, const std::string& score) = 0;
  virtual void LevelFailed(const std::string& level, const std::string& score) = 0;
};

extern template class ServiceSlot<ChannelStatisticsService, SimulatedChannelStatisticsService>;

}  // namespace platform
