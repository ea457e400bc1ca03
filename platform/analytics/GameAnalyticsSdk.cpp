/*
 * Instantiates the GameAnalytics service's slot where both classes are complete.
 */
#include "platform/analytics/GameAnalyticsSdk.h"

#include "platform/analytics/SimulatedGameAnalyticsSdk.h"

namespace platform {

template class ServiceSlot<GameAnalyticsSdk, SimulatedGameAnalyticsSdk>;

}  // namespace platform
