/*
 * Forwards the tracking-permission calls to whichever platform service is current at that moment,
 * so no state is held here between the availability check, the status and the request.
 */
#include "game/core/VexoATTExtension.h"

#include <utility>

#include "platform/analytics/TrackingAuthorization.h"

namespace orvane {

bool VexoATTExtension::IsATTFlowAvailable() { return platform::TrackingAuthorization::Current().IsFlowAvailable(); }

int VexoATTExtension::GetATTStatus() { return platform::TrackingAuthorization::Current().GetStatus(); }

void VexoATTExtension::RequestATTPermission(std::function<void(const std::string&)> onAnswer) {
  platform::TrackingAuthorization::Current().RequestPermission(std::move(onAnswer));
}

}  // namespace orvane
