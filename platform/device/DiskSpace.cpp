/*
 * Compiles the slot once, as the header's extern declaration requires.
 */
#include "platform/device/DiskSpace.h"

#include "platform/device/SimulatedDiskSpace.h"

namespace platform {

template class ServiceSlot<DiskSpace, SimulatedDiskSpace>;

}  // namespace platform
