#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/VexoLogController.h"

namespace orvane {

// The game's reminders through local notifications: free-gold reminders 1, 3 and 7 days ahead
// (the last repeating every 7 days) and a notice for the moment the lives are full again. The ids
// of what it scheduled are kept in the preference store, so a later call (or a later run) can
// cancel them.
//
// Life cycle: a persistent controller of the registry. Before its first frame it initialises the
// notification service with cancelling on, so nothing an earlier run scheduled survives the
// start. The menu calls RegisterNotification and StartScheduleNotifications when it starts, and
// the controller itself calls StartScheduleNotifications whenever the application regains focus;
// the reminders are set 10 s (scaled time) after the last such call. The lives service calls
// SetLifeFullNotification after every change of the lives.
class NotificationController : public engine::Component {
 public:
  static constexpr std::string_view LifeFullNotificationKey = "LifeFullNotificationId";
  static constexpr double kScheduleDelaySeconds = 10.0;
  static constexpr int kSecondsPerDay = 86400;

  static constexpr std::string_view kNotificationTitle = "Orvane";
  static constexpr std::string_view kFreeGiftNotificationText = "\U0001F381 Come and Claim Free Golds! \U0001F381";
  static constexpr std::string_view kLifeFullNotificationText = "\u2764\uFE0F Life is Full \u2764\uFE0F";
  static constexpr std::string_view kSmallIconId = "ic_stat_onesignal_default";
  static constexpr std::string_view kLargeIconId = "ic_onesignal_large_icon_default";

  // The preference key of the free-gold reminder `day` days ahead: "Day<day>NotificationId".
  static std::string FreeGiftNotificationKey(int day);

  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Stops a pending scheduling routine and starts a new one: 10 s of scaled time, then the
  // reminders 1, 3 and 7 days from then.
  void StartScheduleNotifications();
  void StopScheduleNotifications();
  bool IsScheduleNotificationsPending() const { return _scheduleNotificationsCoroutine.IsRunning(); }
  void RegisterNotification();
  bool IsRegisterCompleted() const { return _registerCompleted; }

  // Replaces the free-gold reminder of `day`: cancels the one stored under its key, schedules a
  // new one `day` days from now (repeating with that interval when `repeats`) and stores its id.
  void SetFreeGiftNotification(int day, bool repeats);
  // Replaces the lives-full notice: cancels the stored one and, when `timestampToFullLife` (the
  // seconds until the lives are full) is above 0, schedules a new one that far ahead.
  void SetLifeFullNotification(int timestampToFullLife);

 private:
  engine::Routine ScheduleNotificationsRoutine();
  // Cancels the notification whose id is stored under `key`, if any.
  static void CancelStoredNotification(const std::string& key);

  bool _registerCompleted = false;
  engine::Coroutine _scheduleNotificationsCoroutine;
  VexoLogController _logController{VexoLogLevels::Log, "NotificationController"};
};

}  // namespace orvane
