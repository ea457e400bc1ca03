/*
 * Instantiates the Tenjin service slot that the header declares extern.
 */
#include "platform/analytics/TenjinSdk.h"

#include "platform/analytics/SimulatedTenjinSdk.h"

namespace platform {

template class ServiceSlot<TenjinSdk, SimulatedTenjinSdk>;

}  // namespace platform
