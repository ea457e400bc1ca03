/*
 * Checks the controller in a headless world by reading back the requests that reach the simulated
 * haptics. The fixture builds a new world and controller for each test; the tests then call the
 * controller, step time and compare the request list. That list grows during a test, so a check
 * either clears it first or counts on from a known size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/VibrationController.h"
#include "platform/device/SimulatedHaptics.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using platform::HapticRequest;
using platform::HapticTypes;
using platform::SimulatedHaptics;
using testing_support::HeadlessWorld;

namespace {

class VibrationControllerTest : public ::testing::Test {
 protected:
  VibrationControllerTest() {
    vibration = engine::GameObject::Create("Vibration")->AddComponent<VibrationController>();
    // One frame passes before the test body, so the component is past its first frame when a test
    // calls it.
    world.Step();
    haptics = SimulatedHaptics::Current();
  }

  const std::vector<HapticRequest>& Requests() const { return haptics->Requests(); }

  // As a member, the world exists before the constructor body creates the object in it. The two
  // pointers below are only borrowed and are not deleted here.
  HeadlessWorld world;
  VibrationController* vibration = nullptr;
  SimulatedHaptics* haptics = nullptr;
};

TEST_F(VibrationControllerTest, FeedbackKindsUseTheirTuning) {
  struct Case {
    const char* name;
    std::function<void(VibrationController&)> vibrate;
    std::int64_t milliseconds;
    int amplitude;
  };
  const Case cases[] = {
      {"default", &VibrationController::VibrateDefault, 20, 80},
      {"success", &VibrationController::VibrateSuccess, 60, 150},
      {"light", &VibrationController::VibrateLight, 16, 30},
      {"heavy", &VibrationController::VibrateHeavy, 80, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's request, so the size check of 1 and index 0 refer to this case
    // alone.
    haptics->Clear();
    c.vibrate(*vibration);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].kind, HapticRequest::Kind::AndroidVibration);
    EXPECT_EQ(Requests()[0].milliseconds, c.milliseconds);
    EXPECT_EQ(Requests()[0].amplitude, c.amplitude);
  }
  // The scene's tuning wins over the defaults.
  haptics->Clear();
  vibration->_vibrateSuccessMilliseconds = 45;
  vibration->_vibrateSuccessAmplitude = 99;
  vibration->VibrateSuccess();
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0].milliseconds, 45);
  EXPECT_EQ(Requests()[0].amplitude, 99);
}

TEST_F(VibrationControllerTest, ImpactHapticsCarryTheirKind) {
  vibration->VibrateIos(HapticTypes::HeavyImpact);
  vibration->HapticDefault();
  // Changed between two identical calls to show that the type is read at each call: request 1 is a
  // light impact, request 2 a medium one.
  vibration->_vibrateDefaultHapticType = HapticTypes::MediumImpact;
  vibration->HapticDefault();
  vibration->Haptic(HapticTypes::HeavyImpact);
  ASSERT_EQ(Requests().size(), 4u);
  EXPECT_EQ(Requests()[0].kind, HapticRequest::Kind::IosImpact);
  EXPECT_EQ(Requests()[0].type, HapticTypes::HeavyImpact);
  EXPECT_EQ(Requests()[1].kind, HapticRequest::Kind::Haptic);
  EXPECT_EQ(Requests()[1].type, HapticTypes::LightImpact);
  EXPECT_EQ(Requests()[2].type, HapticTypes::MediumImpact);
  EXPECT_EQ(Requests()[3].type, HapticTypes::HeavyImpact);
}

TEST_F(VibrationControllerTest, FailPatternIsTwoPulsesAndARestartGivesOnePattern) {
  const double start = world.Engine().GetTime().realtimeSinceStartup;
  vibration->StartVibrateFail();
  ASSERT_EQ(Requests().size(), 1u);  // the first pulse at once
  EXPECT_TRUE(vibration->IsVibrateFailRunning());
  // Half a second covers both 0.14 s waits, 0.28 s in all, so the routine has also reached its end
  // and cleared its handle.
  world.StepSeconds(0.5);
  ASSERT_EQ(Requests().size(), 2u);
  // A wait can only end on a frame, so the second pulse may come up to one frame of 1/60 s away
  // from 0.14 s.
  EXPECT_NEAR(Requests()[1].time - start, 0.14, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Requests()[1].milliseconds, 16);
  EXPECT_EQ(Requests()[1].amplitude, 30);
  EXPECT_FALSE(vibration->IsVibrateFailRunning());  // the handle clears itself

  haptics->Clear();
  vibration->StartVibrateFail();
  // Shorter than the 0.14 s gap, so the first pattern has pulsed only once when it is cut.
  world.StepSeconds(0.05);
  vibration->StartVibrateFail();  // the first pattern stops, a new one starts
  world.StepSeconds(0.5);
  EXPECT_EQ(Requests().size(), 3u);  // one pulse of the cut pattern, two of the new one
  EXPECT_FALSE(vibration->IsVibrateFailRunning());

  haptics->Clear();
  vibration->StartVibrateFail();
  vibration->StopVibrateFail();
  // Long enough for a second pulse to show up if the stop had failed; only the immediate first one
  // may be counted.
  world.StepSeconds(0.5);
  EXPECT_EQ(Requests().size(), 1u);
  vibration->StopVibrateFail();  // nothing running: harmless
}

TEST_F(VibrationControllerTest, LongPatternPulsesRandomlyUntilStopped) {
  vibration->StartVibrateLong();
  world.StepSeconds(1.0);
  // A copy, so the pulses added by the later steps do not change what is checked here.
  const auto pulses = Requests();
  // Exact 0.06 s gaps would give the first pulse and 16 more in one second, 17 in all. Waits that
  // end on frames shift this a little, hence 15 to 18.
  EXPECT_GE(pulses.size(), 15u);
  EXPECT_LE(pulses.size(), 18u);
  bool varied = false;
  for (const auto& p : pulses) {
    EXPECT_GE(p.milliseconds, 14);
    EXPECT_LE(p.milliseconds, 19);
    EXPECT_GE(p.amplitude, 40);
    EXPECT_LE(p.amplitude, 59);
    // One pulse that differs from the first in length or amplitude is enough. With 6 lengths and
    // 20 amplitudes, 15 or more equal pulses in a row are practically impossible.
    varied = varied || p.milliseconds != pulses[0].milliseconds || p.amplitude != pulses[0].amplitude;
  }
  EXPECT_TRUE(varied);

  // A fail pattern that has run out does not keep the long one from being stopped.
  vibration->StartVibrateFail();
  world.StepSeconds(0.5);
  EXPECT_FALSE(vibration->IsVibrateFailRunning());
  EXPECT_TRUE(vibration->IsVibrateLongRunning());
  vibration->StopVibrateLong();
  EXPECT_FALSE(vibration->IsVibrateLongRunning());
  const std::size_t count = Requests().size();
  world.StepSeconds(1.0);
  EXPECT_EQ(Requests().size(), count);

  // Starting it again while it runs gives one pattern.
  vibration->StartVibrateLong();
  vibration->StartVibrateLong();
  // Cleared after both starts, so their immediate pulses do not count. One pattern then gives at
  // most 10 pulses in 0.6 s, while two would give nearly twice that.
  haptics->Clear();
  world.StepSeconds(0.6);
  EXPECT_LE(Requests().size(), 10u);
}

TEST_F(VibrationControllerTest, PatternsStandStillAtTimeScaleZero) {
  vibration->StartVibrateFail();
  vibration->StartVibrateLong();
  // Each pattern sends its first pulse inside its start call, so both are already in the list
  // before time stops.
  ASSERT_EQ(Requests().size(), 2u);
  world.SetTimeScale(0);
  world.StepSeconds(2.0);
  EXPECT_EQ(Requests().size(), 2u);
  EXPECT_TRUE(vibration->IsVibrateFailRunning());
  world.SetTimeScale(1);
  world.StepScaledSeconds(0.3);
  // The fail pattern can add only one more pulse, making 3, so a count above 3 proves that the
  // long pattern went on too.
  EXPECT_GT(Requests().size(), 3u);
  EXPECT_FALSE(vibration->IsVibrateFailRunning());
}

TEST_F(VibrationControllerTest, PatternsEndWithTheController) {
  vibration->StartVibrateLong();
  engine::Destroy(vibration->GetGameObject());
  // Taken after the destroy call, so a single pulse from a surviving routine would fail the test.
  const std::size_t count = Requests().size();
  world.StepSeconds(1.0);
  EXPECT_EQ(Requests().size(), count);
}

}  // namespace
