/*
 * Instantiates the ad mediation service's slot where both classes are complete.
 */
#include "platform/ads/AdMediationService.h"

#include "platform/ads/SimulatedAdMediationService.h"

namespace platform {

template class ServiceSlot<AdMediationService, SimulatedAdMediationService>;

}  // namespace platform
