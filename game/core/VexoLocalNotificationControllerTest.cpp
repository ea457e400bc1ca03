/*
 * Exercises the notification service against the simulated platform, first before and then after
 * initialisation, to show that the flag alone decides whether calls get through.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/GameObject.h"
#include "game/core/VexoLocalNotificationController.h"
#include "platform/notifications/SimulatedLocalNotifications.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using platform::SimulatedLocalNotifications;
using testing_support::HeadlessWorld;

namespace {

TEST(VexoLocalNotificationControllerTest, NothingIsScheduledOrCancelledBeforeInitialisation) {
  HeadlessWorld world;
  auto* service = VexoLocalNotificationController::Instance();
  ASSERT_NE(service, nullptr);
  // The lazily created object is named "_" plus the type name.
  EXPECT_EQ(service->GetGameObject()->GetName(), "_VexoLocalNotificationController");
  EXPECT_FALSE(service->ScheduleNotification("t", "x", "", std::chrono::seconds(60), "", "", "", false));
  service->CancelAllNotifications();
  auto* simulated = SimulatedLocalNotifications::Current();
  EXPECT_TRUE(simulated->Sent().empty());
  // Zero here shows the earlier cancel was stopped before it reached the platform.
  EXPECT_EQ(simulated->CancelAllCount(), 0);
  service->Initialize(false);
  // Still zero, because Initialize(false) must not cancel pending notifications.
  EXPECT_EQ(simulated->CancelAllCount(), 0);
  EXPECT_TRUE(service->ScheduleNotification("t", "x", "", std::chrono::seconds(60), "", "", "", true));
}

}  // namespace
