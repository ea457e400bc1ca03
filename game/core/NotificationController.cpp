/*
 * Schedules the game's reminders and remembers each one's id in the preferences under its own key.
 * The free-gift reminders go through a delayed routine that can be restarted, while the lives-full
 * notice is set at once. Both cancel the stored notification before scheduling, so a reminder is
 * replaced rather than doubled, and both store an id only when scheduling returns one.
 */
#include "game/core/NotificationController.h"

#include <chrono>
#include <optional>

#include "engine/storage/Preferences.h"
#include "game/core/VexoLocalNotificationController.h"

namespace orvane {
namespace {
// The reminders each scheduling run sets, in order: days ahead, and whether it repeats.
struct FreeGiftReminder {
  int day;
  bool repeats;
};
// Only the last entry repeats: a player who stays away is reminded after 1, 3 and 7 days, then
// after 14, 21 and so on.
constexpr FreeGiftReminder kFreeGiftReminders[] = {{1, false}, {3, false}, {7, true}};

std::optional<std::string> Schedule(std::string_view text, std::chrono::seconds delay, bool repeats) {
  return VexoLocalNotificationController::Instance()->ScheduleNotification(
      std::string(NotificationController::kNotificationTitle), std::string(text), "", delay,
      std::string(NotificationController::kSmallIconId), std::string(NotificationController::kLargeIconId), "",
      repeats);
}
}  // namespace

std::string NotificationController::FreeGiftNotificationKey(int day) {
  return "Day" + std::to_string(day) + "NotificationId";
}

void NotificationController::Start() { VexoLocalNotificationController::Instance()->Initialize(true); }

void NotificationController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) StartScheduleNotifications();
}

void NotificationController::StartScheduleNotifications() {
  // Stopping the pending routine restarts the delay: calls at 0 s and 6 s lead to one run at 16 s,
  // not two.
  StopScheduleNotifications();
  _scheduleNotificationsCoroutine = StartCoroutine(ScheduleNotificationsRoutine());
}

void NotificationController::StopScheduleNotifications() {
  if (_scheduleNotificationsCoroutine.IsRunning()) StopCoroutine(_scheduleNotificationsCoroutine);
  _scheduleNotificationsCoroutine.Reset();
}

void NotificationController::RegisterNotification() { _registerCompleted = true; }

engine::Routine NotificationController::ScheduleNotificationsRoutine() {
  co_await engine::WaitForSeconds(kScheduleDelaySeconds);
  for (const FreeGiftReminder& reminder : kFreeGiftReminders) SetFreeGiftNotification(reminder.day, reminder.repeats);
  _scheduleNotificationsCoroutine.Reset();
}

void NotificationController::CancelStoredNotification(const std::string& key) {
  if (!engine::Preferences::HasKey(key)) return;
  // The key itself stays until a new id overwrites it.
  VexoLocalNotificationController::Instance()->CancelNotification(engine::Preferences::GetString(key));
}

void NotificationController::SetFreeGiftNotification(int day, bool repeats) {
  const std::string key = FreeGiftNotificationKey(day);
  CancelStoredNotification(key);
  // The day count is widened to 64 bits before multiplying; 7 days give 604800 s.
  if (auto id =
          Schedule(kFreeGiftNotificationText, std::chrono::seconds(std::int64_t{day} * kSecondsPerDay), repeats)) {
    engine::Preferences::SetString(key, *id);
  }
}

void NotificationController::SetLifeFullNotification(int timestampToFullLife) {
  const std::string key(LifeFullNotificationKey);
  CancelStoredNotification(key);
  // Comes after the cancel on purpose: when the lives are already full, the old notice is removed
  // and no new one is set.
  if (timestampToFullLife <= 0) return;
  if (auto id = Schedule(kLifeFullNotificationText, std::chrono::seconds(timestampToFullLife), false)) {
    engine::Preferences::SetString(key, *id);
  }
}

}  // namespace orvane
