/*
 * Compiles this service's slot here, where its simulated type is complete.
 */
#include "platform/device/AdvertisingIdService.h"

#include "platform/device/SimulatedAdvertisingIdService.h"

namespace platform {

template class ServiceSlot<AdvertisingIdService, SimulatedAdvertisingIdService>;

}  // namespace platform
