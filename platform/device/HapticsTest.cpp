/*
 * Checks how the simulated haptics treat out-of-range vibrations, and that another Haptics object
 * can take over the slot and give it back. Calls go through Haptics::Current(), and the simulated
 * object's request list shows the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/device/Haptics.h"
#include "platform/device/SimulatedHaptics.h"
#include "testing/HeadlessWorld.h"

using platform::HapticTypes;
using platform::SimulatedHaptics;
using testing_support::HeadlessWorld;

namespace {

TEST(HapticsTest, OutOfRangeRequestsAreMadeSafeAndAnotherDeviceCanTakeOver) {
  HeadlessWorld world;
  auto* simulated = SimulatedHaptics::Current();
  ASSERT_NE(simulated, nullptr);
  platform::Haptics::Current().AndroidVibrate(30, 0);
  platform::Haptics::Current().AndroidVibrate(30, 999);
  platform::Haptics::Current().AndroidVibrate(0, 100);
  platform::Haptics::Current().AndroidVibrate(-5, 100);
  // Of the four calls, the two of 30 ms are recorded, with amplitude 0 raised to 1 and 999 lowered
  // to 255. The lengths 0 and -5 are logged instead.
  ASSERT_EQ(simulated->Requests().size(), 2u);
  EXPECT_EQ(simulated->Requests()[0].amplitude, 1);
  EXPECT_EQ(simulated->Requests()[1].amplitude, 255);
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "ms was ignored"), 2);

  struct Counting final : platform::Haptics {
    int calls = 0;
    void AndroidVibrate(std::int64_t, int) override { ++calls; }
    void IosImpact(HapticTypes) override { ++calls; }
    void Haptic(HapticTypes) override { ++calls; }
  };
  auto counting = std::make_shared<Counting>();
  platform::Haptics::SetCurrent(counting);
  EXPECT_EQ(SimulatedHaptics::Current(), nullptr);
  platform::Haptics::Current().IosImpact(HapticTypes::LightImpact);
  EXPECT_EQ(counting->calls, 1);
  platform::Haptics::SetCurrent(nullptr);
  ASSERT_NE(SimulatedHaptics::Current(), nullptr);
  // The restored device starts with an empty list, although the first one had recorded two
  // requests.
  EXPECT_TRUE(SimulatedHaptics::Current()->Requests().empty());
}

}  // namespace
