/*
 * Holds the notification slot's explicit instantiation, which the header declares as extern.
 */
#include "platform/notifications/LocalNotifications.h"

#include "platform/notifications/SimulatedLocalNotifications.h"

namespace platform {

template class ServiceSlot<LocalNotifications, SimulatedLocalNotifications>;

}  // namespace platform
