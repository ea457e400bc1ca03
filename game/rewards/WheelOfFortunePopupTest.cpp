/*
 * Drives the wheel popup inside a running test game, with a scripted backend and scripted videos.
 * The fixture opens the popup through its controller and records the index of every finished spin
 * in `ends`. The first four tests steer the spin controller directly and check its geometry, ticks
 * and stopping; the others tap the popup's buttons and check rewards, timestamps and what is
 * shown. Time moves only when a test steps the world, so each wait is a step count or a condition
 * with a step limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/rewards/GiftPopupTemplates.h"
#include "game/rewards/GiftTestSupport.h"
#include "game/rewards/WheelOfFortuneController.h"
#include "game/rewards/WheelOfFortunePopup.h"
#include "game/rewards/WheelOfFortuneSpinController.h"

using namespace orvane;
using testing_support::BackendScript;
using testing_support::GiftGame;

namespace {

// The angle in (-180, 180] equal to `degrees` modulo 360.
float Wrapped(float degrees) {
  // `fmod` keeps the sign of its input, so one correction is enough: -560 gives -200 and then 160,
  // while -180 becomes 180.
  float w = std::fmod(degrees, 360.0f);
  if (w <= -180.0f) w += 360.0f;
  if (w > 180.0f) w -= 360.0f;
  return w;
}

// Starts each test with the popup open in its free-spin state and no spin made. A failed assertion
// in `SetUp` keeps the test body from running, so the bodies use `popup` and `spin` without
// checking them.
class WheelOfFortunePopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.VisitMenuInALaterSession(20));
    game.Registry().WheelOfFortuneController->ShowWheelOfFortunePopup();
    popup = testing_support::StepUntilPopupShown<WheelOfFortunePopup>(game.world);
    ASSERT_NE(popup, nullptr);
    spin = GiftGame::FindIn<WheelOfFortuneSpinController>(popup, "WheelHolder");
    ASSERT_NE(spin, nullptr);
    spin->OnSpinEnd.Subscribe(spin, [this](std::int32_t index) { ends.push_back(index); });
  }
  // A name that isn't found counts as not shown, so a false result doesn't prove that the object
  // exists.
  bool Shown(const std::string& name) {
    engine::GameObject* go = testing_support::FindNamed(popup->GetGameObject(), name);
    return go != nullptr && go->ActiveInHierarchy();
  }
  // Spins towards `index`, stops after `spinSeconds` and steps until the wheel rests.
  bool SpinAndStop(int index, double spinSeconds) {
    spin->SpinWheelOfFortune(index);
    game.world.StepSeconds(spinSeconds);
    spin->StopWheelOfFortune();
    // Returns false when the wheel is still stopping after 3000 steps, so callers assert on the
    // result before reading the angle.
    if (!game.world.StepUntil([this] { return !spin->IsStopping; }, 3000)) return false;
    // The rest angle asked for in the last stopping step lands at the next fixed step.
    game.world.StepSeconds(0.05);
    return true;
  }
  static int Ticks() {
    int n = 0;
    // Adds 1 for each matching event of the whole recording, so a test that counts one spin clears
    // the events first.
    for (const auto& e : engine::AudioSystem::Current().Recording()->events) n += e.clip == "WheelOfFortuneIndicator";
    return n;
  }

  GiftGame game;
  WheelOfFortunePopup* popup = nullptr;
  WheelOfFortuneSpinController* spin = nullptr;
  std::vector<std::int32_t> ends;
};

TEST_F(WheelOfFortunePopupTest, EverySliceRestsInsideItselfAndEachSpinContinuesFromTheLastRest) {
  // Offered before the free spin: only the free spin button, and the back key does nothing.
  EXPECT_TRUE(Shown("FreeSpinButton"));
  EXPECT_FALSE(Shown("CloseButton"));
  popup->OnCloseButtonClicked();
  game.world.Step(30);
  EXPECT_EQ(game.ActivePopup<WheelOfFortunePopup>(), popup);

  // A fixed seed makes the random rest positions the same on every run.
  engine::Random::InitState(99);
  float rest = spin->GetWheelAngle();
  for (int round = 0; round < 3; ++round) {
    for (int k = 1; k <= 8; ++k) {
      SCOPED_TRACE("slice " + std::to_string(k));
      // The spin lasts from 0.47 s for slice 1 to 1.66 s for slice 8, so the stops come at
      // different moments of the spin.
      ASSERT_TRUE(SpinAndStop(k, 0.3 + 0.17 * k));
      ASSERT_EQ(ends.back(), k);
      const float angle = spin->GetWheelAngle();
      EXPECT_LT(angle, rest) << "the wheel only turns towards negative angles, from where it rested";
      // Slice k rests around -(k - 1) * 45 degrees, at most 16.5 to either side. For slice 3 that
      // is -90, so from -106.5 to -73.5, which leaves 12 degrees between the ranges of
      // neighbouring slices. The extra 0.001 allows for float rounding.
      EXPECT_LE(std::abs(Wrapped(angle + static_cast<float>(k - 1) * 45.0f)), 16.5f + 1e-3f);
      // The same rule with its numbers written out for slice 4, around -135, as a check on the
      // formula itself.
      if (k == 4) {
        const float at = Wrapped(angle);
        EXPECT_GE(at, -151.5f - 1e-3f);
        EXPECT_LE(at, -118.5f + 1e-3f);
      }
      rest = angle;
    }
  }
  // Three rounds of eight slices, with one end event for each spin.
  EXPECT_EQ(ends.size(), 24u);
}

TEST_F(WheelOfFortunePopupTest, OneTickSoundsForEverySliceThePointerPasses) {
  engine::AudioSystem::Current().Recording()->events.clear();
  const float start = spin->GetWheelAngle();
  ASSERT_TRUE(SpinAndStop(3, 1.0));
  // Angles fall as the wheel turns, so start minus end is positive. The wheel angle isn't wrapped,
  // so full turns are included.
  const float travelled = start - spin->GetWheelAngle();
  const int slices = static_cast<int>(travelled / 45.0f);
  // The count depends on where in a slice the travel begins: 1000 degrees make 22 whole slices but
  // can cross 22 or 23 borders. One tick either way is therefore accepted.
  EXPECT_GE(Ticks(), slices - 1);
  EXPECT_LE(Ticks(), slices + 1);
  // At rest the pointer returns upright.
  game.world.StepSeconds(1.0);
  const engine::Vec3 tilt = GiftGame::FindIn<engine::Image>(popup, "Indicator")->GetTransform()->GetLocalEulerAngles();
  EXPECT_NEAR(Wrapped(tilt.z), 0.0f, 0.5f);
}

TEST_F(WheelOfFortunePopupTest, AStopBeforeFullSpeedBlendsFromThatSpeedAndRepeatedCallsChangeNothing) {
  spin->SpinWheelOfFortune(5);
  spin->SpinWheelOfFortune(2);  // ignored while spinning
  game.world.StepSeconds(0.1);
  const float multiplier = spin->GetCurrentSpinMultiplier();
  // Makes sure the wheel is still speeding up; at full speed the test would not reach the case it
  // is about.
  ASSERT_LT(multiplier, 1.0f);
  spin->StopWheelOfFortune();
  const float target = spin->GetStopTargetAngle();
  spin->StopWheelOfFortune();  // ignored while stopping
  EXPECT_EQ(spin->GetStopTargetAngle(), target);
  // The first stopping step does not move the wheel; from the next the speed starts at that
  // multiplier and only falls.
  ASSERT_TRUE(game.world.StepUntil([this] { return spin->GetCurrentStopMultiplier() > 0.0f; }, 20));
  EXPECT_NEAR(spin->GetCurrentStopMultiplier(), multiplier, 0.02f);
  float last = spin->GetCurrentStopMultiplier();
  ASSERT_TRUE(game.world.StepUntil(
      [&] {
        // Checked inside the stepping condition, so every step of the slowdown is compared with
        // the one before.
        EXPECT_LE(spin->GetCurrentStopMultiplier(), last + 1e-5f);
        last = spin->GetCurrentStopMultiplier();
        return !spin->IsStopping;
      },
      3000));
  game.world.StepSeconds(0.05);
  // A single entry of 5 shows that the second spin call neither changed the slice nor caused
  // another end.
  EXPECT_EQ(ends, std::vector<std::int32_t>{5});
  EXPECT_FLOAT_EQ(spin->GetWheelAngle(), target);
}

TEST_F(WheelOfFortunePopupTest, ATargetNotBeyondTheAngleEndsTheSpinAtTheFirstStoppingStep) {
  WheelOfFortuneSpinController::Settings settings = GiftPopupTemplates::WheelSpinSettings();
  // With no extra turns before the rest, the target can lie in the turn the wheel is already in.
  settings._minStopTurnCountBeforeStop = 0;
  settings._maxStopTurnCountBeforeStop = 0;
  spin->SetSettings(settings);
  spin->SpinWheelOfFortune(1);
  // Past a border by 17 to 40 degrees, so slice 1's rest (within 16.5 of the border) lies behind.
  ASSERT_TRUE(game.world.StepUntil(
      [this] {
        // At -750 degrees the remainder is -30. Slice 1 then rests between -736.5 and -703.5,
        // which the wheel has already passed, as it only turns towards lower angles.
        const float f = std::fmod(spin->GetWheelAngle(), 360.0f);
        return spin->GetCurrentSpinMultiplier() >= 1.0f && f <= -17.0f && f >= -40.0f;
      },
      3000));
  const float before = spin->GetWheelAngle();
  spin->StopWheelOfFortune();
  EXPECT_GT(spin->GetStopTargetAngle(), before);
  // Three steps are far too few for a normal slowdown, so this fails if the wheel goes round again
  // to reach its target.
  ASSERT_TRUE(game.world.StepUntil([this] { return !spin->IsStopping; }, 3));
  game.world.Step(2);
  // The wheel is placed on the target even though it lay behind, so the slice shown still matches
  // the reported one.
  EXPECT_FLOAT_EQ(spin->GetWheelAngle(), spin->GetStopTargetAngle());
  EXPECT_EQ(ends, std::vector<std::int32_t>{1});
}

TEST_F(WheelOfFortunePopupTest, TheFreeSpinGrantsBeforeTheWheelTurnsAndCollectOffersTheVideoSpin) {
  engine::Random::InitState(5);
  const int gold = game.User().GetGold();
  // -1 marks that the spin hasn't started; the handler below replaces it with the gold held at
  // that moment.
  int goldAtSpinStart = -1;
  spin->OnSpinStart.Subscribe(spin, [&] { goldAtSpinStart = game.User().GetGold(); });
  ASSERT_TRUE(game.Tap(popup, "FreeSpinButton"));
  ASSERT_TRUE(game.StepUntilAnswered([&] { return goldAtSpinStart >= 0; }));
  const WheelOfFortuneReward reward = popup->GetEarnedReward();
  // If the picked slice holds no gold the amount is 0, and the check becomes that the gold stayed
  // the same.
  EXPECT_EQ(goldAtSpinStart, gold + reward.GoldRewardAmount) << "granted before the wheel turns";
  EXPECT_NEAR(game.User().GetWheelOfFortuneLastClaimTimestamp(), game.Now(), 2);
  EXPECT_TRUE(game.HasSupportLine("Wheel Of Fortune Claim Response. Return Code: OK - Is Popup Closed: False"));
  EXPECT_TRUE(Shown("StopButton"));
  EXPECT_FALSE(Shown("FreeSpinButton"));
  game.world.StepSeconds(1.0);
  ASSERT_TRUE(game.Tap(popup, "StopButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return !ends.empty(); }, 3000));
  // Long enough for the panel's 0.2 s fade and the 0.2 s pop of the collect button, which has to
  // be shown before it can be tapped.
  game.world.StepSeconds(0.6);
  EXPECT_TRUE(game.HasSupportLine("Wheel Of Fortune Spin End! Reward Index -> " +
                                  std::to_string(popup->GetEarnedRewardIndex())));
  // The reward panel: the row of what the slice holds.
  EXPECT_TRUE(Shown("RewardPanel"));
  EXPECT_EQ(Shown("GoldReward"), reward.GoldRewardAmount > 0);
  EXPECT_EQ(Shown("InfiniteLifeReward"), reward.InfiniteLifeRewardMinutes > 0);
  EXPECT_EQ(Shown("PowerUpReward"), reward.PowerUpReward.powerUpAmount > 0);
  EXPECT_NEAR(GiftGame::FindIn<engine::Button>(popup, "CollectButton")->GetTransform()->GetLocalScale().x, 0.35f,
              1e-3f);
  ASSERT_TRUE(game.Tap(popup, "CollectButton"));
  game.world.Step(2);
  EXPECT_TRUE(Shown("CloseButton"));
  EXPECT_TRUE(Shown("SpinWithAdButton"));
  EXPECT_FALSE(Shown("RewardPanel"));
  EXPECT_EQ(game.ActivePopup<WheelOfFortunePopup>(), popup);
}

TEST_F(WheelOfFortunePopupTest, AVideoPaysItsSpinAfterTwentySecondsWithoutItsRewardNotNineteenAndNeverStamps) {
  // Goes straight to the video state without spending the free spin.
  popup->ArrangeAppropriateUI(false);
  // Zeroed here so that the check after the paid spin can tell whether the video path wrote a
  // claim time.
  game.User().SetWheelOfFortuneLastClaimTimestamp(0);
  // No video: the information text, nothing else.
  game.AdService().SetDefaultReady(false);
  ASSERT_TRUE(game.Tap(popup, "SpinWithAdButton"));
  EXPECT_FALSE(spin->IsSpinning);
  EXPECT_EQ(testing_support::StartedGame::AdService().OpenCount(WheelOfFortunePopup::kPlacement), 0);

  // Nineteen seconds come first because that round must leave the button ready, and the second
  // round then taps it again. Neither video sends its reward, so only the time open makes the
  // difference.
  for (double seconds : {19.0, 20.0}) {
    SCOPED_TRACE(seconds);
    const int gold = game.User().GetGold();
    testing_support::ScriptRewardedVideos(false, seconds);
    ASSERT_TRUE(game.Tap(popup, "SpinWithAdButton"));
    testing_support::LetRewardedVideoEnd(game.world, seconds);
    game.world.Step(3);
    if (seconds < 20.0) {
      EXPECT_FALSE(spin->IsSpinning);
      EXPECT_TRUE(GiftGame::FindIn<engine::Button>(popup, "SpinWithAdButton")->IsInteractable());
      EXPECT_EQ(game.User().GetGold(), gold);
    } else {
      EXPECT_TRUE(spin->IsSpinning);
      EXPECT_TRUE(popup->IsSpinWithAd());
      EXPECT_EQ(game.User().GetGold(), gold + popup->GetEarnedReward().GoldRewardAmount);
    }
  }
  EXPECT_EQ(game.User().GetWheelOfFortuneLastClaimTimestamp(), 0);
  game.world.StepSeconds(0.5);
  ASSERT_TRUE(game.Tap(popup, "StopButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return !ends.empty(); }, 3000));
  game.world.StepSeconds(0.6);
  // Collect after the video spin closes the popup.
  ASSERT_TRUE(game.Tap(popup, "CollectButton"));
  EXPECT_TRUE(game.StepUntilNoPopup());
}

TEST_F(WheelOfFortunePopupTest, AFreeSpinAnswerOtherThanOkClosesThePopupAndThawsTheBars) {
  // Any code other than OK takes this path: the popup reports success with an empty reward, which
  // thaws the bars, and then closes.
  game.backend.ScriptNext("/app/claimWheelOfFortune", BackendScript{.code = 5});
  ASSERT_TRUE(game.Tap(popup, "FreeSpinButton"));
  ASSERT_TRUE(game.StepUntilNoPopup(3000));
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  // The claim time is expected to be near now after this answer too, within two seconds.
  EXPECT_NEAR(game.User().GetWheelOfFortuneLastClaimTimestamp(), game.Now(), 2);
}

TEST_F(WheelOfFortunePopupTest, WithoutNetworkTheFreeSpinClosesThePopupAndSaysSo) {
  // Stays offline until the message is up, because the popup reads the connection again when it
  // picks the text.
  GiftGame::SetOnline(false);
  ASSERT_TRUE(game.Tap(popup, "FreeSpinButton"));
  auto* message = testing_support::StepUntilPopupShown<MessagePopup>(game.world);
  // Put back before the assertion, since a failed `ASSERT` leaves the test at once and the setting
  // is reached through a static call, not through this fixture's game.
  GiftGame::SetOnline(true);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(GiftGame::FindIn<engine::Text>(message, "MessageText")->GetText(), WheelOfFortunePopup::kNoNetworkText);
  // No request went out and no claim time was written, so the free spin hasn't been used up.
  EXPECT_EQ(game.backend.Exchanges("/app/claimWheelOfFortune").size(), 0u);
  EXPECT_EQ(game.User().GetWheelOfFortuneLastClaimTimestamp(), 0);
}

}  // namespace
