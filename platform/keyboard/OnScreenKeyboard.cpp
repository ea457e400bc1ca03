/*
 * Holds the keyboard slot's explicit instantiation, which the header declares as extern.
 */
#include "platform/keyboard/OnScreenKeyboard.h"

#include "platform/keyboard/SimulatedOnScreenKeyboard.h"

namespace platform {

template class ServiceSlot<OnScreenKeyboard, SimulatedOnScreenKeyboard>;

}  // namespace platform
