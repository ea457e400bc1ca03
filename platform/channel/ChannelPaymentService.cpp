/*
 * Instantiates the payment service's slot, which its header declares as extern.
 */
#include "platform/channel/ChannelPaymentService.h"

#include "platform/channel/SimulatedChannelPaymentService.h"

namespace platform {

template class ServiceSlot<ChannelPaymentService, SimulatedChannelPaymentService>;

}  // namespace platform
