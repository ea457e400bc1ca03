#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedLocalNotifications;

// A notification channel: the group the player sees (and can silence) in the phone's settings.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the phone's scale: 4 is high, 3 default, 2 low
};

// One local notification as the game hands it to the phone.
struct LocalNotification {
  std::string title;
  std::string text;
  std::string subtitle;  // shown where the phone has a subtitle line; empty for none
  // When it fires, on the local wall clock: milliseconds of a UTC-style timeline, as
  // engine::Clock::LocalNowMilliseconds reads it.
  std::int64_t fireTimeLocalMilliseconds = 0;
  // 0 fires once; otherwise it fires again every this many milliseconds until cancelled.
  std::int64_t repeatIntervalMilliseconds = 0;
  // Resource names of the icons; empty for the application's default.
  std::string smallIcon;
  std::string largeIcon;
  // Handed back to the game when the player opens it; empty for none.
  std::string intentData;
};

// The phone's local notifications: channels, notifications scheduled for a moment on the local
// wall clock (optionally repeating), cancelling one (scheduled or already shown) and cancelling
// all of the game's. A notification fires while the game is not looking; the game only ever
// schedules and cancels.
//
// Ids are positive and never handed out twice by one phone, even across runs of the game, so an
// id the game remembered from an earlier run never names a newer notification.
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class LocalNotifications : public ServiceSlot<LocalNotifications, SimulatedLocalNotifications> {
 public:
  virtual ~LocalNotifications() = default;

  // Registers (or updates) a channel.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules a notification on a channel and answers its id.
  virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
  // Removes a scheduled or shown notification; an unknown id does nothing.
  virtual void CancelNotification(int id) = 0;
  // Removes every scheduled and shown notification of the game.
  virtual void CancelAllNotifications() = 0;
  // Fires what is due. The engine calls it once a frame in its asynchronous-completions phase.
  virtual void DeliverCompletions() = 0;
};

extern template class ServiceSlot<LocalNotifications, SimulatedLocalNotifications>;

}  // namespace platform
