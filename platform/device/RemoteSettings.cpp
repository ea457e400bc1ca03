/*
 * Builds the slot code that the header's extern declaration leaves out.
 */
#include "platform/device/RemoteSettings.h"

#include "platform/device/SimulatedRemoteSettings.h"

namespace platform {

template class ServiceSlot<RemoteSettings, SimulatedRemoteSettings>;

}  // namespace platform
