/*
 * Answers lookups from an in-memory map and lets a test announce new settings by hand.
 */
#include "platform/device/SimulatedRemoteSettings.h"

namespace platform {

int SimulatedRemoteSettings::GetInt(const std::string& key, int defaultValue) {
  lookedUpKeys_.push_back(key);
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SimulatedRemoteSettings::HasKey(const std::string& key) { return values_.count(key) != 0; }

void SimulatedRemoteSettings::TriggerUpdate() {
  // Counted before the event goes out, so a subscriber already reads the new count.
  ++updateCount_;
  updated_.Invoke();
}

}  // namespace platform
