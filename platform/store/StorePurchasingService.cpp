/*
 * Instantiates the store's service slot once, where the simulated class is complete.
 */
#include "platform/store/StorePurchasingService.h"

#include "platform/store/SimulatedStorePurchasingService.h"

namespace platform {

template class ServiceSlot<StorePurchasingService, SimulatedStorePurchasingService>;

}  // namespace platform
