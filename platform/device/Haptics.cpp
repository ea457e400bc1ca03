/*
 * Holds the slot instantiation that users of the header link to.
 */
#include "platform/device/Haptics.h"

#include "platform/device/SimulatedHaptics.h"

namespace platform {

template class ServiceSlot<Haptics, SimulatedHaptics>;

}  // namespace platform
