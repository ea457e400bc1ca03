/*
 * Instantiates the Adjust service's slot where both classes are complete.
 */
#include "platform/analytics/AdjustSdk.h"

#include "platform/analytics/SimulatedAdjustSdk.h"

namespace platform {

template class ServiceSlot<AdjustSdk, SimulatedAdjustSdk>;

}  // namespace platform
