/*
 * Instantiates the ad service's slot, declared extern in the header.
 */
#include "platform/channel/ChannelAdService.h"

#include "platform/channel/SimulatedChannelAdService.h"

namespace platform {

template class ServiceSlot<ChannelAdService, SimulatedChannelAdService>;

}  // namespace platform
