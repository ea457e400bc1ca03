/*
 * Turns the start and each event into a readable journal line, and keeps the events whole beside
 * it.
 */
#include "platform/analytics/SimulatedAdjustSdk.h"

namespace platform {

void SimulatedAdjustSdk::Start(const AdjustConfig& config) {
  started_ = true;
  journal_.push_back("start " + config.environment + (config.appToken.empty() ? " without an app token" : ""));
}

void SimulatedAdjustSdk::TrackEvent(const AdjustEvent& event) {
  events_.push_back(event);
  std::string line = "event " + event.eventToken;
  for (const auto& [key, value] : event.callbackParameters) line += " " + key + "=" + value;
  // std::to_string writes six decimals, so 1.5 in USD gives " revenue=1.500000 USD".
  if (event.revenue) line += " revenue=" + std::to_string(*event.revenue) + " " + event.currency;
  journal_.push_back(line);
}

}  // namespace platform
