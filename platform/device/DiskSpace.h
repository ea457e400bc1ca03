#pragma once
#include <memory>

namespace platform {

// The free space of the storage that holds the game's data folder.
//
// Current() is the engine's service (a simulated one unless a test or the host puts another in
// place); it lives and dies with the engine.
class DiskSpace {
 public:
  static constexpr long long kUnknown = -1;

  virtual ~DiskSpace() = default;

  // Free megabytes (MiB) available to the game, or kUnknown when the query fails. Callers must not
  // take kUnknown for a full disk.
  virtual long long FreeMegabytes() = 0;

  static DiskSpace& Current();
  // Puts `diskSpace` in place for the current engine; null restores the simulated one.
  static void SetCurrent(std::shared_ptr<DiskSpace> diskSpace);
};

}  // namespace platform
