/*
 * Instantiates the AppsFlyer service's slot where both classes are complete.
 */
#include "platform/analytics/AppsFlyerSdk.h"

#include "platform/analytics/SimulatedAppsFlyerSdk.h"

namespace platform {

template class ServiceSlot<AppsFlyerSdk, SimulatedAppsFlyerSdk>;

}  // namespace platform
