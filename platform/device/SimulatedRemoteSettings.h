#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/device/RemoteSettings.h"

namespace platform {

// The remote settings of headless runs, tests and the desktop: empty until a test puts values in,
// and updated only when a test says so. Every lookup is recorded.
class SimulatedRemoteSettings final : public RemoteSettings {
 public:
  int GetInt(const std::string& key, int defaultValue) override;
  bool HasKey(const std::string& key) override;

  void SetInt(const std::string& key, int value) { values_[key] = value; }
  void Remove(const std::string& key) { values_.erase(key); }
  void Clear() { values_.clear(); }
  // Announces that new settings arrived: raises Updated() now.
  void TriggerUpdate();

  // The keys asked for through GetInt, in order.
  const std::vector<std::string>& LookedUpKeys() const { return lookedUpKeys_; }
  int UpdateCount() const { return updateCount_; }

  // The simulated settings in use by the current engine, or null when others are in place.
  static SimulatedRemoteSettings* Current() { return CurrentSimulated(); }

 private:
  std::map<std::string, int> values_;
  std::vector<std::string> lookedUpKeys_;
  int updateCount_ = 0;
};

}  // namespace platform
