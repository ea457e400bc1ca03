/*
 * Holds the sign-in slot's explicit instantiation, which the header declares as extern.
 */
#include "platform/signin/PlayGamesSignIn.h"

#include "platform/signin/SimulatedPlayGamesSignIn.h"

namespace platform {

template class ServiceSlot<PlayGamesSignIn, SimulatedPlayGamesSignIn>;

}  // namespace platform
