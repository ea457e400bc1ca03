/*
 * Passes notification requests to the platform service once a one-time setup has registered the
 * channel they are sent on. The initialised flag guards scheduling and cancelling alike. The id
 * handed out by scheduling is the platform's number as text, and cancelling one parses that text
 * back.
 */
#include "game/core/VexoLocalNotificationController.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "platform/notifications/LocalNotifications.h"

namespace orvane {
namespace {
constexpr const char* kChannelName = "Default Channel";
constexpr const char* kChannelDescription = "Generic notifications";
constexpr int kChannelImportanceHigh = 4;
}  // namespace

void VexoLocalNotificationController::Initialize(bool cancelPendingNotifications) {
  // A later call is ignored whatever its argument, so passing true the second time cancels
  // nothing.
  if (_isInitialized) return;
  platform::LocalNotifications& notifications = platform::LocalNotifications::Current();
  notifications.RegisterChannel({_androidChannelId, kChannelName, kChannelDescription, kChannelImportanceHigh});
  if (cancelPendingNotifications) notifications.CancelAllNotifications();
  _isInitialized = true;
}

std::optional<std::string> VexoLocalNotificationController::ScheduleNotification(
    const std::string& title, const std::string& text, const std::string& subtitle,
    std::chrono::seconds timeDelayFromNow, const std::string& smallIconId, const std::string& largeIconId,
    const std::string& customData, bool repeats) {
  if (!_isInitialized) {
    // This goes through the class logger, so it appears only while the process-wide logging switch
    // is on.
    _logController.Log(VexoLogLevels::Warning, "Notification not scheduled: not initialized");
    return std::nullopt;
  }
  // The platform record counts in milliseconds: a delay of 60 s becomes 60000, added to the local
  // clock for the first firing and reused as the interval when repeating.
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(timeDelayFromNow).count();
  platform::LocalNotification notification;
  notification.title = title;
  notification.text = text;
  notification.subtitle = subtitle;
  notification.fireTimeLocalMilliseconds = engine::Engine::Instance().GetClock().LocalNowMilliseconds() + delay;
  if (repeats) notification.repeatIntervalMilliseconds = delay;
  notification.smallIcon = smallIconId;
  notification.largeIcon = largeIconId;
  notification.intentData = customData;
  return std::to_string(platform::LocalNotifications::Current().SendNotification(notification, _androidChannelId));
}

void VexoLocalNotificationController::CancelNotification(std::string_view notificationId) {
  if (!_isInitialized) return;
  int id = 0;
  const char* end = notificationId.data() + notificationId.size();
  auto [ptr, ec] = std::from_chars(notificationId.data(), end, id);
  // Parsing stops at the first character that does not fit: "12a" yields 12 but leaves ptr short
  // of the end, so it is dropped. A number too large for int sets ec and is dropped too.
  if (ec != std::errc() || ptr != end || notificationId.empty()) return;
  platform::LocalNotifications::Current().CancelNotification(id);
}

void VexoLocalNotificationController::CancelAllNotifications() {
  if (!_isInitialized) return;
  platform::LocalNotifications::Current().CancelAllNotifications();
}

}  // namespace orvane
