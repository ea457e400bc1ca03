#include "platform/device/DiskSpace.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/device/SimulatedDiskSpace.h"

namespace platform {
namespace {
struct DiskSpaceSlot {
  std::shared_ptr<DiskSpace> diskSpace = std::make_shared<SimulatedDiskSpace>();
};

// Without an engine there is no data folder to measure.
DiskSpace& Fallback() {
  static SimulatedDiskSpace fallback;
  return fallback;
}
}  // namespace

DiskSpace& DiskSpace::Current() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return Fallback();
  return *e->Service<DiskSpaceSlot>().diskSpace;
}

void DiskSpace::SetCurrent(std::shared_ptr<DiskSpace> diskSpace) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  e->Service<DiskSpaceSlot>().diskSpace = diskSpace ? std::move(diskSpace) : std::make_shared<SimulatedDiskSpace>();
}

}  // namespace platform
