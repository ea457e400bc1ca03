#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/VexoLogController.h"
#include "game/core/VexoSingleton.h"

namespace orvane {

// The game's one door to the phone's local notifications (platform::LocalNotifications): one
// channel, scheduling, cancelling one, cancelling all. Nothing happens until Initialize has run:
// scheduling before it answers no id, and cancelling does nothing.
//
// A lazily created persistent service (VexoSingleton); its state lives as long as the engine.
class VexoLocalNotificationController : public VexoSingleton<VexoLocalNotificationController> {
 public:
  static constexpr std::string_view kTypeName = "VexoLocalNotificationController";

  // Only the first call acts: it registers the channel "channel_id" and, when asked, cancels
  // every notification of the game (scheduled and shown).
  void Initialize(bool cancelPendingNotifications);
  // Schedules a notification `timeDelayFromNow` after the local time now; icons and custom data
  // only when not empty; a repeating one repeats with that same delay. Answers the notification's
  // id in decimal, or nothing when not initialised. The subtitle is kept for phones that show one.
  std::optional<std::string> ScheduleNotification(const std::string& title, const std::string& text,
                                                  const std::string& subtitle, std::chrono::seconds timeDelayFromNow,
                                                  const std::string& smallIconId, const std::string& largeIconId,
                                                  const std::string& customData, bool repeats);
  // Cancels the notification (scheduled or shown) whose decimal id is given; an id that is not a
  // whole decimal number is ignored.
  void CancelNotification(std::string_view notificationId);
  void CancelAllNotifications();

  bool IsInitialized() const { return _isInitialized; }

 private:
  bool _isInitialized = false;
  std::string _androidChannelId = "channel_id";
  VexoLogController _logController{VexoLogLevels::Log, "VexoLocalNotificationController"};
};

}  // namespace orvane
