#pragma once
#include <memory>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedDiskSpace;

// The free space of the storage that holds the game's data folder.
//
// Current() is the engine's instance (ServiceSlot): a simulated one unless a test or the host puts
// another in place.
class DiskSpace : public ServiceSlot<DiskSpace, SimulatedDiskSpace> {
 public:
  static constexpr long long kUnknown = -1;

  virtual ~DiskSpace() = default;

  // Free megabytes (MiB) available to the game, or kUnknown when the query fails. Callers must not
  // take kUnknown for a full disk.
  virtual long long FreeMegabytes() = 0;
};

extern template class ServiceSlot<DiskSpace, SimulatedDiskSpace>;

}  // namespace platform
