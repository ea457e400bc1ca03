/*
 * Provides the slot instantiation that the header declares extern.
 */
#include "platform/device/EmailComposer.h"

#include "platform/device/SimulatedEmailComposer.h"

namespace platform {

template class ServiceSlot<EmailComposer, SimulatedEmailComposer>;

}  // namespace platform
