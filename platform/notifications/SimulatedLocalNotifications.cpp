/*
 * Plays the phone's notification service against the engine's clock. Sending puts an entry in
 * pending_; DeliverCompletions picks out the due ones and passes them to Fire, which updates
 * shown_ and the history, logs and raises the event. Cancelling touches pending_ and shown_, while
 * sent_, fired_ and cancelledIds_ only grow, so a test can still see what happened. Fire times are
 * local wall clock, but ids are seeded from UTC, which a change of local offset does not move.
 */
#include "platform/notifications/SimulatedLocalNotifications.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {
namespace {
constexpr std::int64_t kIdRange = 1000000000;  // keeps every id well inside int

std::int64_t LocalNow() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetClock().LocalNowMilliseconds() : 0;
}
}  // namespace

SimulatedLocalNotifications::SimulatedLocalNotifications() {
  if (engine::Engine* e = engine::Engine::Current()) {
    nextId_ = static_cast<int>(e->GetClock().UtcNowMilliseconds() % kIdRange) + 1;
    // The remainder is negative for a clock before the epoch: -5 gives -4 here, which becomes
    // 999999996, so ids stay positive.
    if (nextId_ < 1) nextId_ += static_cast<int>(kIdRange);
  }
}

void SimulatedLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  // Channels are matched by id alone, so registering again replaces the name, description and
  // importance without moving the entry.
  auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
}

int SimulatedLocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
  ScheduledNotification entry;
  entry.id = nextId_++;
  entry.channelId = channelId;
  entry.notification = notification;
  // A negative interval is stored as 0 and so fires once; DeliverCompletions divides by the
  // interval only when it is above 0.
  entry.notification.repeatIntervalMilliseconds = std::max<std::int64_t>(0, notification.repeatIntervalMilliseconds);
  entry.scheduledAtLocalMilliseconds = LocalNow();
  sent_.push_back(entry);
  pending_.push_back(entry);
  return entry.id;
}

std::optional<ScheduledNotification> SimulatedLocalNotifications::FindPending(int id) const {
  for (const auto& p : pending_) {
    if (p.id == id) return p;
  }
  return std::nullopt;
}

void SimulatedLocalNotifications::CancelNotification(int id) {
  cancelledIds_.push_back(id);
  std::erase_if(pending_, [id](const auto& p) { return p.id == id; });
  std::erase_if(shown_, [id](const auto& s) { return s.id == id; });
}

void SimulatedLocalNotifications::CancelAllNotifications() {
  ++cancelAllCount_;
  pending_.clear();
  shown_.clear();
}

void SimulatedLocalNotifications::Fire(const ScheduledNotification& due, std::int64_t now) {
  FiredNotification fired{due.id, due.notification.title, due.notification.text, now};
  // A repeating notification reuses its id, so its earlier showing is replaced instead of listed
  // twice.
  std::erase_if(shown_, [&](const auto& s) { return s.id == due.id; });
  shown_.push_back(fired);
  fired_.push_back(fired);
  engine::Debug::Log("Local notification: " + fired.title + " - " + fired.text);
  firedEvent_.Invoke(fired);
}

void SimulatedLocalNotifications::DeliverCompletions() {
  const std::int64_t now = LocalNow();
  // A subscriber of Fired() may schedule or cancel: work on the due ones found now.
  std::vector<ScheduledNotification> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->notification.fireTimeLocalMilliseconds > now) {
      ++it;
      continue;
    }
    // Copied before the reschedule below, so the copy keeps the fire time that came due.
    due.push_back(*it);
    const std::int64_t interval = it->notification.repeatIntervalMilliseconds;
    if (interval > 0) {
      std::int64_t& next = it->notification.fireTimeLocalMilliseconds;
      // Skips every missed interval and lands strictly after now: with next 100, interval 50 and
      // now 230, 130 / 50 is 2, plus 1 is 3, so next becomes 250. The added 1 also moves an entry
      // due exactly now, which would otherwise fire again next frame.
      next += ((now - next) / interval + 1) * interval;
      ++it;
    } else {
      it = pending_.erase(it);
    }
  }
  // Fires after the walk is over, because a subscriber that sends or cancels changes pending_ and
  // would invalidate the iterator.
  for (const auto& d : due) Fire(d, now);
}

}  // namespace platform
