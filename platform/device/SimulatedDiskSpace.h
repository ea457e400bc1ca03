#pragma once
#include <optional>

#include "platform/device/DiskSpace.h"

namespace platform {

// The disk space of headless runs, tests and the desktop: the real free space of the data folder's
// disk unless a test has scripted a figure. Every query is counted.
class SimulatedDiskSpace final : public DiskSpace {
 public:
  long long FreeMegabytes() override;

  // Answers `megabytes` from now on (kUnknown scripts a failing query); an empty value goes back
  // to the real figure.
  void SetFreeMegabytes(std::optional<long long> megabytes) { scripted_ = megabytes; }
  int QueryCount() const { return queryCount_; }

  // The simulated disk space in use by the current engine, or null when another one is in place.
  static SimulatedDiskSpace* Current() { return CurrentSimulated(); }

 private:
  std::optional<long long> scripted_;
  int queryCount_ = 0;
};

}  // namespace platform
