/*
 * Instantiates the statistics service's slot here, as its header declares it extern.
 */
#include "platform/channel/ChannelStatisticsService.h"

#include "platform/channel/SimulatedChannelStatisticsService.h"

namespace platform {

template class ServiceSlot<ChannelStatisticsService, SimulatedChannelStatisticsService>;

}  // namespace platform
