/*
 * Instantiates the tracking-authorisation slot, which the header only declares extern.
 */
#include "platform/analytics/TrackingAuthorization.h"

#include "platform/analytics/SimulatedTrackingAuthorization.h"

namespace platform {

template class ServiceSlot<TrackingAuthorization, SimulatedTrackingAuthorization>;

}  // namespace platform
