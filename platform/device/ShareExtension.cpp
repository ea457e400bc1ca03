/*
 * Instantiates the slot with the simulated share sheet's full definition.
 */
#include "platform/device/ShareExtension.h"

#include "platform/device/SimulatedShareExtension.h"

namespace platform {

template class ServiceSlot<ShareExtension, SimulatedShareExtension>;

}  // namespace platform
