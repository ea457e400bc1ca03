/*
 * Starts the whole game on a simulated notification service and a clock the tests can move, then
 * checks what NotificationController leaves scheduled. The fixture sends one old notification
 * before the game loads and stops at the menu, so each test begins after the start-up has run. The
 * tests then regain focus or call the controller directly, and compare the pending list with the
 * ids stored in Preferences, through which a later call finds the notification to cancel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "game/GameScenes.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/NotificationController.h"
#include "game/core/VexoLocalNotificationController.h"
#include "platform/notifications/SimulatedLocalNotifications.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using platform::ScheduledNotification;
using platform::SimulatedLocalNotifications;
using testing_support::HeadlessWorld;

namespace {

constexpr std::int64_t kDayMs = 86400LL * 1000;

// The game started the way a player starts it, up to the menu.
class NotificationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With local time three hours from UTC, a fire time computed from UTC would miss the expected
    // local one by 10,800,000 ms, far outside the tolerances below.
    world_.Clock().SetFixedOffset(3 * 3600);  // the player's wall clock: UTC+3
    RegisterGameScenes();
    // What an earlier run left behind on the phone.
    leftover_ = notifications().SendNotification({.title = "Orvane", .text = "old", .fireTimeLocalMilliseconds = 1},
                                                 "channel_id");
    engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER));
    ASSERT_TRUE(world_.StepUntil(
        [] { return engine::SceneManager::GetActiveScene().name == GameConstants::TOKEN_SCENE_NAME_MENU; }, 600));
  }

  platform::LocalNotifications& notifications() { return platform::LocalNotifications::Current(); }
  SimulatedLocalNotifications& simulated() { return *SimulatedLocalNotifications::Current(); }
  NotificationController& controller() { return *ControllerManager::Instance()->NotificationController; }
  std::int64_t LocalNow() { return world_.Engine().GetClock().LocalNowMilliseconds(); }
  // Returns copies, so a test can still compare old ids after the service has cancelled or
  // replaced those notifications.
  std::vector<ScheduledNotification> PendingWithText(std::string_view text) {
    std::vector<ScheduledNotification> out;
    for (const auto& p : simulated().Pending()) {
      if (p.notification.text == text) out.push_back(p);
    }
    return out;
  }
  void RegainFocus() {
    world_.Focus(false);
    world_.Focus(true);
  }

  HeadlessWorld world_;
  int leftover_ = 0;
};

TEST_F(NotificationControllerTest, TheStartCancelsWhatAnEarlierRunLeftAndRegistersTheOneChannel) {
  // The fixture sent the leftover before the first scene loaded, so this single cancel-all is the
  // one that removed it.
  EXPECT_EQ(simulated().CancelAllCount(), 1);
  EXPECT_FALSE(simulated().FindPending(leftover_));
  EXPECT_TRUE(simulated().Shown().empty());
  ASSERT_EQ(simulated().Channels().size(), 1u);
  const auto& channel = simulated().Channels()[0];
  EXPECT_EQ(channel.id, "channel_id");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, 4);
  // Initialising again changes nothing.
  VexoLocalNotificationController::Instance()->Initialize(true);
  EXPECT_EQ(simulated().CancelAllCount(), 1);
  EXPECT_EQ(simulated().Channels().size(), 1u);
}

// With the first focus at 0 s and the second at 6 s, the check at 15.9 s finds nothing although
// ten seconds have passed since the first: the second focus restarted the wait. By 16.1 s the
// reminders are set.
TEST_F(NotificationControllerTest, FocusRegainedTwiceWithinTenSecondsSetsTheRemindersOnceTenSecondsAfterTheSecond) {
  RegainFocus();
  world_.StepScaledSeconds(6);
  RegainFocus();
  const std::int64_t secondFocus = LocalNow();
  world_.StepScaledSeconds(9.9);
  EXPECT_TRUE(simulated().Pending().empty());
  EXPECT_TRUE(controller().IsScheduleNotificationsPending());
  world_.StepScaledSeconds(0.2);
  EXPECT_FALSE(controller().IsScheduleNotificationsPending());

  const auto reminders = PendingWithText("\U0001F381 Come and Claim Free Golds! \U0001F381");
  ASSERT_EQ(reminders.size(), 3u);
  // Counts sends and not just what is pending, so a batch set for the first focus and then
  // cancelled would show up here as well.
  EXPECT_EQ(simulated().Sent().size(), 4u);  // the leftover and the three reminders, nothing more
  const int days[] = {1, 3, 7};
  for (int i = 0; i < 3; ++i) {
    const auto& n = reminders[static_cast<std::size_t>(i)].notification;
    EXPECT_EQ(n.title, "Orvane");
    EXPECT_EQ(n.subtitle, "");
    EXPECT_EQ(n.intentData, "");
    EXPECT_EQ(n.smallIcon, "ic_stat_onesignal_default");
    EXPECT_EQ(n.largeIcon, "ic_onesignal_large_icon_default");
    // The days are counted from the moment the routine runs, ten seconds after the focus: day 1
    // gives 86,400,000 + 10,000 = 86,410,000 ms. The 200 ms allow for the length of the frames.
    EXPECT_NEAR(static_cast<double>(n.fireTimeLocalMilliseconds - secondFocus), days[i] * kDayMs + 10000.0, 200.0);
    // Days 1 and 3 fire once; day 7 repeats every 604,800,000 ms.
    EXPECT_EQ(n.repeatIntervalMilliseconds, days[i] == 7 ? 7 * kDayMs : 0);
    // The id is stored as decimal text under the day's key, which lets the next run cancel this
    // reminder.
    EXPECT_EQ(engine::Preferences::GetString(NotificationController::FreeGiftNotificationKey(days[i])),
              std::to_string(reminders[static_cast<std::size_t>(i)].id));
  }
  EXPECT_EQ(NotificationController::FreeGiftNotificationKey(7), "Day7NotificationId");

  // The next run of the routine moves the three reminders instead of adding three more.
  RegainFocus();
  world_.StepScaledSeconds(10.1);
  const auto moved = PendingWithText(reminders[0].notification.text);
  ASSERT_EQ(moved.size(), 3u);
  // Moving means cancelling and sending again, so the old ids must be gone while three reminders
  // are still pending.
  for (const auto& old : reminders) EXPECT_FALSE(simulated().FindPending(old.id));
}

TEST_F(NotificationControllerTest, TheLivesFullNoticeIsReplacedByEachCallAndCancelledWhenTheLivesAreFull) {
  const std::string key(NotificationController::LifeFullNotificationKey);
  const std::string text = "\u2764\uFE0F Life is Full \u2764\uFE0F";
  // Both spellings must give the same UTF-8 bytes, U+2764 followed by U+FE0F; another execution
  // character set would change the text that the filter compares.
  EXPECT_EQ(text, "\xE2\x9D\xA4\xEF\xB8\x8F Life is Full \xE2\x9D\xA4\xEF\xB8\x8F");

  controller().SetLifeFullNotification(1800);
  auto pending = PendingWithText(text);
  ASSERT_EQ(pending.size(), 1u);
  // Compared exactly, because no frame runs between the call and this reading of the clock: 1800 s
  // adds 1,800,000 ms.
  EXPECT_EQ(pending[0].notification.fireTimeLocalMilliseconds, LocalNow() + 1800 * 1000);
  EXPECT_EQ(pending[0].notification.repeatIntervalMilliseconds, 0);
  EXPECT_EQ(engine::Preferences::GetString(key), std::to_string(pending[0].id));

  controller().SetLifeFullNotification(3600);
  const int first = pending[0].id;
  pending = PendingWithText(text);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_NE(pending[0].id, first);
  EXPECT_EQ(pending[0].notification.fireTimeLocalMilliseconds, LocalNow() + 3600 * 1000);

  // It fires on the phone's clock, shown as a log line.
  world_.Clock().AdvanceSeconds(3600);
  // Advancing the clock runs no frame; the due notification is delivered in this step.
  world_.Step();
  // The count of one also shows that the replaced 1800 s notice did not fire, though its time has
  // passed too.
  EXPECT_EQ(world_.CountLog(engine::LogType::Log, "Local notification: Orvane - " + text), 1);

  controller().SetLifeFullNotification(1200);
  // The earlier notice has already fired, so a new one is needed for the call with 0 to have
  // something to cancel.
  const int beforeRefill = PendingWithText(text).at(0).id;
  controller().SetLifeFullNotification(0);  // refilled to full
  EXPECT_TRUE(PendingWithText(text).empty());
  EXPECT_EQ(engine::Preferences::GetString(key), std::to_string(beforeRefill));  // the cancelled id stays
}

TEST_F(NotificationControllerTest, StoredIdsThatAreNotNumbersAreIgnoredByTheCancel) {
  controller().SetLifeFullNotification(600);
  const auto cancelsBefore = simulated().CancelledIds().size();
  // Covers an empty value, no digits, trailing text, a leading space that std::stoi would skip,
  // and a number too large for a 32-bit int.
  for (const char* bad : {"", "abc", "12x", " 5", "99999999999"}) {
    engine::Preferences::SetString(NotificationController::FreeGiftNotificationKey(1), bad);
    controller().SetFreeGiftNotification(1, false);
  }
  // The lives notice set above is a real pending notification, so a bad id read as some number
  // must neither add a cancel nor remove it.
  EXPECT_EQ(simulated().CancelledIds().size(), cancelsBefore);
  EXPECT_EQ(PendingWithText("\u2764\uFE0F Life is Full \u2764\uFE0F").size(), 1u);
}

}  // namespace
