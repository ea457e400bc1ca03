#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/notifications/LocalNotifications.h"

namespace platform {

// One notification as the simulated phone holds it.
struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;  // fireTimeLocalMilliseconds is the next firing of a repeating one
  std::int64_t scheduledAtLocalMilliseconds = 0;
};

// One firing: what the player would have seen, and when (local wall clock).
struct FiredNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::int64_t firedAtLocalMilliseconds = 0;
};

// The local notifications of headless runs, tests and the desktop. A notification fires in the
// first frame in which the engine's wall clock (local time) has reached its fire time: it is
// logged as "Local notification: <title> - <text>", raised through Fired() and kept as shown until
// cancelled; a repeating one is then due again one interval after the firing it has passed (a
// clock that jumped ahead fires it once, not once per missed interval). Everything the game asked
// for is recorded.
//
// Ids start from the wall clock's milliseconds when the service is made, so ids from one run are
// not handed out again in the next.
class SimulatedLocalNotifications final : public LocalNotifications {
 public:
  SimulatedLocalNotifications();

  void RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
  void CancelNotification(int id) override;
  void CancelAllNotifications() override;
  void DeliverCompletions() override;

  // The registered channels, a re-registered one updated in place.
  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  // Every notification sent, in order, as it was sent.
  const std::vector<ScheduledNotification>& Sent() const { return sent_; }
  // Scheduled and not yet fired (repeating ones stay here), in the order they were sent.
  const std::vector<ScheduledNotification>& Pending() const { return pending_; }
  std::optional<ScheduledNotification> FindPending(int id) const;
  // Fired and not cancelled since (a repeating one once, with its latest firing).
  const std::vector<FiredNotification>& Shown() const { return shown_; }
  // Every firing, in order.
  const std::vector<FiredNotification>& FiredHistory() const { return fired_; }
  // Every id passed to CancelNotification, known or not, in order.
  const std::vector<int>& CancelledIds() const { return cancelledIds_; }
  int CancelAllCount() const { return cancelAllCount_; }

  // Raised at every firing, after it is logged.
  engine::Event<const FiredNotification&>& Fired() { return firedEvent_; }

  // The simulated service in use by the current engine, or null when another one is in place.
  static SimulatedLocalNotifications* Current() { return CurrentSimulated(); }

 private:
  void Fire(const ScheduledNotification& due, std::int64_t now);

  int nextId_ = 1;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> sent_;
  std::vector<ScheduledNotification> pending_;
  std::vector<FiredNotification> shown_;
  std::vector<FiredNotification> fired_;
  std::vector<int> cancelledIds_;
  int cancelAllCount_ = 0;
  engine::Event<const FiredNotification&> firedEvent_;
};

}  // namespace platform
