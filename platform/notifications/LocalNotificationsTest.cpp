/*
 * Checks scheduling, firing, cancelling and id allocation of the simulated notifications by moving
 * a fake clock. Advancing the clock fires nothing by itself: delivery happens in a frame, so a
 * Step follows before the tests look for a firing. Fire times are taken relative to the engine's
 * local clock, the same one the service compares them with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/SimulatedLocalNotifications.h"
#include "testing/HeadlessWorld.h"

using platform::LocalNotification;
using platform::LocalNotifications;
using platform::SimulatedLocalNotifications;
using testing_support::HeadlessWorld;

namespace {

constexpr std::int64_t kHour = 3600 * 1000;

// A repeat of 0, the default, makes a notification that fires once.
LocalNotification At(std::int64_t fireTime, const std::string& text, std::int64_t repeat = 0) {
  LocalNotification n;
  n.title = "Title";
  n.text = text;
  n.fireTimeLocalMilliseconds = fireTime;
  n.repeatIntervalMilliseconds = repeat;
  return n;
}

TEST(LocalNotificationsTest, ANotificationFiresOnTheEnginesLocalClockOnceAndARepeatingOneAgainEachInterval) {
  HeadlessWorld world;
  // The offset separates local time from UTC, so a service that compared fire times with UTC would
  // fire two hours late and fail below.
  world.Clock().SetFixedOffset(2 * 3600);  // the player's wall clock runs two hours ahead of UTC
  auto& service = LocalNotifications::Current();
  auto* simulated = SimulatedLocalNotifications::Current();
  ASSERT_NE(simulated, nullptr);
  std::vector<std::string> seen;
  simulated->Fired().Subscribe([&](const platform::FiredNotification& f) { seen.push_back(f.text); });

  const std::int64_t now = world.Engine().GetClock().LocalNowMilliseconds();
  const int once = service.SendNotification(At(now + kHour, "once"), "channel");
  const int daily = service.SendNotification(At(now + kHour, "daily", 24 * kHour), "channel");
  EXPECT_NE(once, daily);
  // Stops one second short of the fire time to show that nothing fires early.
  world.Clock().AdvanceMilliseconds(kHour - 1000);
  world.Step();
  EXPECT_TRUE(seen.empty());
  world.Clock().AdvanceMilliseconds(1000);
  world.Step();
  // Both are due in the same frame and fire in the order they were sent.
  EXPECT_EQ(seen, (std::vector<std::string>{"once", "daily"}));
  EXPECT_EQ(world.CountLog(engine::LogType::Log, "Local notification: Title - once"), 1);
  EXPECT_FALSE(simulated->FindPending(once));
  ASSERT_TRUE(simulated->FindPending(daily));
  // The first firing was due at now + 1 h, and one 24 h interval later is now + 25 h.
  EXPECT_EQ(simulated->FindPending(daily)->notification.fireTimeLocalMilliseconds, now + 25 * kHour);
  EXPECT_EQ(simulated->Shown().size(), 2u);

  // Three days pass while the phone is off: the daily one fires once, then keeps its rhythm.
  world.Clock().AdvanceMilliseconds(72 * kHour);
  // The clock stands about 73 h after the start and the firing was due at 25 h. Two whole
  // intervals fit in the 48 h gap, and one more makes three, so the next firing is 25 + 72 = 97 h.
  // The extra frames show that the missed days are not made up one per frame.
  world.Step(3);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(simulated->FindPending(daily)->notification.fireTimeLocalMilliseconds, now + 97 * kHour);
  EXPECT_EQ(simulated->Shown().size(), 2u);  // the daily one shows once, with its latest firing
}

TEST(LocalNotificationsTest, CancellingRemovesScheduledAndShownNotificationsAndUnknownIdsAreHarmless) {
  HeadlessWorld world;
  auto& service = LocalNotifications::Current();
  auto* simulated = SimulatedLocalNotifications::Current();
  const std::int64_t now = world.Engine().GetClock().LocalNowMilliseconds();
  // A fire time equal to the current time already counts as due, so this one fires in the next
  // frame while the other two wait.
  const int shown = service.SendNotification(At(now, "shown"), "channel");
  const int later = service.SendNotification(At(now + kHour, "later"), "channel");
  const int other = service.SendNotification(At(now + kHour, "other"), "channel");
  world.Step();
  ASSERT_EQ(simulated->Shown().size(), 1u);

  service.CancelNotification(shown);
  service.CancelNotification(later);
  service.CancelNotification(12345);
  EXPECT_TRUE(simulated->Shown().empty());
  ASSERT_EQ(simulated->Pending().size(), 1u);
  EXPECT_EQ(simulated->Pending()[0].id, other);
  // The unknown id is recorded as well, since the list keeps requests rather than successful
  // removals.
  EXPECT_EQ(simulated->CancelledIds(), (std::vector<int>{shown, later, 12345}));

  service.CancelAllNotifications();
  EXPECT_TRUE(simulated->Pending().empty());
  EXPECT_EQ(simulated->CancelAllCount(), 1);
  // Moves past the fire time of the two cancelled entries, so a cancelled one that still fired
  // would show in the history.
  world.Clock().AdvanceMilliseconds(2 * kHour);
  world.Step();
  EXPECT_EQ(simulated->FiredHistory().size(), 1u);  // only the first ever fired
  EXPECT_EQ(simulated->Sent().size(), 3u);
}

TEST(LocalNotificationsTest, IdsOfOneRunAreNotHandedOutAgainInTheNext) {
  int firstRunId = 0;
  {
    HeadlessWorld first;
    // The fire time does not matter here: no frame is stepped and just the id is used.
    firstRunId = LocalNotifications::Current().SendNotification(At(0, "a"), "channel");
  }
  // Ids are seeded from the UTC clock, so the second run must start later than the first. This
  // start leaves 225660000 after division by the id range, which gives a seed of 225660001.
  HeadlessWorld second(testing_support::WorldOptions{.startUtcMs = 1767225600000LL + 60 * 1000});
  const int secondRunId = LocalNotifications::Current().SendNotification(At(0, "b"), "channel");
  EXPECT_GT(firstRunId, 0);
  EXPECT_GT(secondRunId, firstRunId);
}

}  // namespace
