/*
 * Holds the explicit instantiation that the header's extern template declaration relies on.
 */
#include "platform/device/SystemActions.h"

#include "platform/device/SimulatedSystemActions.h"

namespace platform {

template class ServiceSlot<SystemActions, SimulatedSystemActions>;

}  // namespace platform
