/*
 * Instantiates the core service's slot, which its header declares as extern.
 */
#include "platform/channel/ChannelCoreService.h"

#include "platform/channel/SimulatedChannelCoreService.h"

namespace platform {

template class ServiceSlot<ChannelCoreService, SimulatedChannelCoreService>;

}  // namespace platform
