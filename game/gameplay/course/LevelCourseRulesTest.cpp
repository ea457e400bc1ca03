/*
 * Checks the rules a running level follows for countdown, combo, stars, walls, checkpoints,
 * power-ups and entry statistics. Most tests open a level and then report merges and matches
 * straight to its scene controller, so exact counts can be fed in without playing triples; a few
 * use a scripted player where a real tap matters. Game time moves on when a test steps it, which
 * lets several events fall in the same instant. The fixture serves tests that stay on one level,
 * while tests comparing levels or settings build a new game for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/particles/TextureLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/ConfigController.h"
#include "game/core/Popup.h"
#include "game/core/PopupController.h"
#include "game/gameplay/course/ComboRankFeedbackTextController.h"
#include "game/gameplay/course/CountdownBarUI.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/SaveProgressController.h"
#include "platform/device/SimulatedHaptics.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::ScriptedPlayer;

// The game with a level of `level` under way, the pile settled.
class LevelCourseRulesTest : public ::testing::Test {
 protected:
  // Has to come first in a test: it fills `course`, which the accessors below dereference without
  // a check. Settings meant to be in place when the level starts, such as vibration or the chosen
  // boosts, are made before this call.
  void Open(int level) {
    ASSERT_TRUE(game.OpenLevel(level));
    course = game.Course();
    game.StepScaled(2.5);
  }
  ConfigController& Config() { return *game.Registry().ConfigController; }
  PowerUpItemUI& Hint() { return *course->GetSceneReferences()._hintPowerUpItemUI; }
  PowerUpItemUI& Second() { return *course->GetSceneReferences()._freezeTimePowerUpItemUI; }
  engine::Text& RankText() {
    return *course->GetSceneReferences()._comboRankFeedbackTextController->GetSceneReferences()._comboRankFeedbackText;
  }
  // Feeds the combo and star rules directly; no items are tapped or taken by the test. Calls made
  // in a row without a step leave the combo no time to run out.
  void Merge() { course->OnPairItemMergeCompleted(10, engine::Vec3(0, 1, 16)); }
  int Uses(PowerUpTypes type) { return testing_support::PowerUpUsage(game.User(), type); }
  int HintUsage() { return Uses(PowerUpTypes::Hint); }

  CourseGame game;
  // Null until Open() has run. Borrowed from the game's current scene, so the fixture never
  // deletes it.
  GamePlaySceneController* course = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The countdown

TEST_F(LevelCourseRulesTest, TheHintPulsesEveryFifteenSecondsWithoutAMergeAndTheSecondButtonAtThirtyTwentyAndTen) {
  Open(12);
  // The two start values make the rules meet. At 45 seconds the count without a merge is 13 + 2 =
  // 15 and the hint starts; at 30 it is 13 + 17 = 30, again a multiple of 15, but there the second
  // button takes over and the hint must be still.
  course->CountdownSeconds = 47;
  course->WithoutMatchSeconds = 13;
  struct Seen {
    int seconds;
    bool hint;
    bool second;
  };
  std::vector<Seen> seen;
  int lastSeconds = course->CountdownSeconds;
  // Steps frame by frame and records once per countdown tick, so each pulse is seen in the second
  // it starts. Running down to 5 takes in the last start, at 10.
  while (course->CountdownSeconds > 5) {
    game.world.Step(1);
    if (course->CountdownSeconds == lastSeconds) continue;
    lastSeconds = course->CountdownSeconds;
    seen.push_back({lastSeconds, Hint().IsShowOffRunning(), Second().IsShowOffRunning()});
    // Stopped again by hand so that every start shows.
    if (Second().IsShowOffRunning()) Second().StopShowOffSequence();
  }
  for (const Seen& s : seen) {
    const int withoutMatch = 13 + (47 - s.seconds);
    const bool hintStarts = s.seconds > 30 && withoutMatch % 15 == 0;
    const bool secondStarts = s.seconds <= 30 && s.seconds % 10 == 0;
    EXPECT_EQ(s.second, secondStarts) << s.seconds;
    // Checked in one direction only. Nobody stops the hint by hand in the loop above, so its pulse
    // may still be running in later seconds and a plain equality would fail there.
    if (hintStarts) {
      EXPECT_TRUE(s.hint) << s.seconds;
    }
    if (s.seconds == 30) {
      EXPECT_FALSE(s.hint) << "the second button's pulse stops the hint's";
    }
  }
  EXPECT_TRUE(seen.front().seconds == 46);
  // A merge starts the count without a merge again and stops the hint's pulse.
  Hint().StartShowOffSequence();
  course->OnPairItemMergeStarted(5, engine::Vec3(0));
  EXPECT_EQ(course->WithoutMatchSeconds, 0);
  EXPECT_FALSE(Hint().IsShowOffRunning());
}

TEST_F(LevelCourseRulesTest, SecondsAddedOrTakenNeverLeaveTheCountdownBelowOneAndTheTextFollowsWhenAsked) {
  Open(12);
  engine::Text& text = *course->GetSceneReferences()
                            ._gameplayUI->GetSceneReferences()
                            ._countdownBarUI->GetSceneReferences()
                            ._countdownText;
  // The sums are 3 - 5 = -2, held at 1; then 1 - 1000, held at 1 again; then 1 + 74 = 75, shown as
  // 01:15. No step is made in between, so no countdown tick can change the numbers or refresh the
  // text.
  course->CountdownSeconds = 3;
  course->IncreaseCountdownSeconds(-5, false);
  EXPECT_EQ(course->CountdownSeconds, 1);
  course->DecreaseCountdownSeconds(1000, false);
  EXPECT_EQ(course->CountdownSeconds, 1);
  course->IncreaseCountdownSeconds(74, true);
  EXPECT_EQ(course->CountdownSeconds, 75);
  EXPECT_EQ(text.GetText(), "01:15");
  course->IncreaseCountdownSeconds(3525, false);
  EXPECT_EQ(text.GetText(), "01:15") << "no refresh unless asked";
}

TEST_F(LevelCourseRulesTest, AnInterstitialHoldsBothTimersUntilTwoSecondsAfterItClosesAndAMergeClearsItsMarks) {
  Open(12);
  AdvertisementController& ads = *game.Registry().AdvertisementController;
  // Gives the combo some time to hold. With the combo time at zero, the later check that it falls
  // again could not pass.
  Merge();
  game.StepScaled(1.0);
  const int seconds = course->CountdownSeconds;
  const float combo = course->ComboLeftTime;
  course->OnInterstitialOpened();
  EXPECT_TRUE(course->IsInterstitialMarkShown());
  EXPECT_EQ(course->GetInterstitialTimer(), 0);
  game.StepScaled(3.0);
  EXPECT_EQ(course->CountdownSeconds, seconds);
  EXPECT_FLOAT_EQ(course->ComboLeftTime, combo);
  course->OnInterstitialClosed();
  // 1.9 seconds stays just inside the two-second hold. The 1.2 that follow bring it to 3.1 seconds
  // after closing, which leaves more than a full second for the countdown to tick again.
  game.StepScaled(1.9);
  EXPECT_EQ(course->CountdownSeconds, seconds);
  game.StepScaled(1.2);
  EXPECT_FALSE(course->IsInterstitialMarkShown());
  EXPECT_LT(course->CountdownSeconds, seconds);
  EXPECT_LT(course->ComboLeftTime, combo);

  // The advertisement service's own mark holds them too, until a merge clears both marks.
  ads.IsInterstitialShown = true;
  // Both marks are now set, and this time no closing is reported, so the merge below is what ends
  // the hold.
  course->OnInterstitialOpened();
  const int held = course->CountdownSeconds;
  game.StepScaled(2.0);
  EXPECT_EQ(course->CountdownSeconds, held);
  course->OnPairItemMergeStarted(10, engine::Vec3(0));
  EXPECT_FALSE(ads.IsInterstitialShown);
  EXPECT_FALSE(course->IsInterstitialMarkShown());
  game.StepScaled(2.0);
  EXPECT_LT(course->CountdownSeconds, held);
}

TEST(LevelCourseRulesEachLevelTest, ALossWithTenOrFewerItemsLeftListsThemInTheSupportLog) {
  for (const bool playATriple : {false, true}) {
    CourseGame other;
    testing_support::PlantLevelShape(3, 3, 4);  // twelve items: ten or fewer are left once a triple is played
    ASSERT_TRUE(other.OpenLevel(3));
    other.StepScaled(2.5);
    if (playATriple) {
      ScriptedPlayer player(other.world, *other.Board(), testing_support::QuickPlay());
      ASSERT_EQ(player.PlayTriple(), 3);
      other.StepScaled(1.0);
    }
    // Counted before the loss, while the board is still in play. The full pile holds 12 and must
    // log nothing; after one triple 9 are left, which gives one heading line and nine item lines.
    const std::size_t left = other.Board()->GetInstantiatedPairMatchItemList().size();
    ASSERT_TRUE(other.LoseByTimeOver());
    if (left <= 10) {
      EXPECT_EQ(other.SupportLinesContaining("Lose Game Remaining Items Count -> " + std::to_string(left)), 1);
      EXPECT_EQ(other.SupportLinesContaining("] Item Name -> "), static_cast<int>(left));
    } else {
      EXPECT_EQ(other.SupportLinesContaining("Lose Game Remaining Items Count"), 0) << left;
    }
    // Ties each run to its branch, so that a change to the planted shape cannot quietly send both
    // runs down the same one.
    EXPECT_EQ(left <= 10, playATriple) << left;
  }
}

// ---------------------------------------------------------------------------------------------
// The combo and the stars

TEST(LevelCourseRulesEachLevelTest, FiveQuickMergesEarnFiveStarsBelowLevelThreeAndFifteenFromIt) {
  struct Case {
    int level;
    int stars;
    int combo;
  };
  // Below level 3 the combo stays at 1, so five merges earn 1 star each. From level 3 each merge
  // earns the combo it was made at, 1 + 2 + 3 + 4 + 5 = 15, and then raises it, ending at 6.
  for (const Case c : {Case{2, 5, 1}, Case{3, 15, 6}}) {
    CourseGame other;
    ASSERT_TRUE(other.OpenLevel(c.level));
    GamePlaySceneController& co = *other.Course();
    for (int i = 0; i < 5; ++i) {
      // Read before the merge because the new combo time follows from the combo the merge was made
      // at, not the raised one. A merge at combo 1 gives 10 seconds, one at 2 gives 9, one at 5
      // gives 6.561.
      const int before = co.ComboAmount;
      co.OnPairItemMergeCompleted(10, engine::Vec3(0, 1, 16));
      EXPECT_NEAR(co.ComboLeftTime, 10.0f * std::pow(0.9f, before - 1), 1e-4f);
    }
    EXPECT_EQ(co.GetEarnedStarCount(), c.stars) << c.level;
    EXPECT_EQ(co.ComboAmount, c.combo) << c.level;
    // Every star flies to the bar and lands there.
    other.StepScaled(2.0);
    EXPECT_EQ(co.GetSceneReferences()._gameplayStarBarUI->GetCollectedStarCount(), c.stars) << c.level;
  }
}

TEST_F(LevelCourseRulesTest, TheComboRunsOutWhenItsTimePassesWithoutAMerge) {
  Open(12);
  for (int i = 0; i < 4; ++i) Merge();
  ASSERT_EQ(course->ComboAmount, 5);
  const float left = course->ComboLeftTime;
  // The fourth merge was made at combo 4, hence the exponent 3 and 7.29 seconds. The steps below
  // end at about 7.09 and 7.49, one on each side of that limit.
  EXPECT_NEAR(left, 10.0f * std::pow(0.9f, 3), 1e-4f);
  game.StepScaled(left - 0.2);
  EXPECT_EQ(course->ComboAmount, 5);
  game.StepScaled(0.4);
  EXPECT_EQ(course->ComboAmount, 1);
  EXPECT_EQ(course->ComboLeftTime, 0.0f);
}

TEST(LevelCourseRulesEachLevelTest, ComboRanksShowTheirTextAndAddTheirBonusOnlyWithTheSwitchOn) {
  for (const int status : {1, 0}) {
    CourseGame other;
    other.Registry().ConfigController->ComboRankFeedbackABStatus = status;
    ASSERT_TRUE(other.OpenLevel(12));
    GamePlaySceneController& co = *other.Course();
    ComboRankFeedbackTextController& rank = *co.GetSceneReferences()._comboRankFeedbackTextController;
    engine::Text& text = *rank.GetSceneReferences()._comboRankFeedbackText;
    struct Seen {
      int combo;
      std::string text;
      std::string texture;
    };
    std::vector<Seen> shown;
    // The combo starts at 1, so it reaches 10, 15 and 20 after merges 9, 14 and 19. The merges
    // after that stay at 20 and must not bring up another text.
    for (int i = 0; i < 25; ++i) {
      const bool wasActive = text.GetGameObject()->ActiveSelf();
      const std::string before = text.GetText();
      co.OnPairItemMergeCompleted(10, engine::Vec3(0, 1, 16));
      // A text counts as started when it was hidden before or now reads differently; one that is
      // merely still on screen from an earlier rank is not recorded again.
      const bool started = text.GetGameObject()->ActiveSelf() && (!wasActive || text.GetText() != before);
      // The face the text is drawn with: its own material's.
      if (started) {
        // The dash stands for a text without a material, so that case fails the comparison below
        // instead of dereferencing null.
        shown.push_back({co.ComboAmount, text.GetText(),
                         text.GetMaterial() ? text.GetMaterial()->GetTexture(engine::Text::kFaceTexProperty) : "-"});
      }
      other.world.Step(1);
    }
    EXPECT_EQ(co.ComboAmount, 20) << "the combo stops at 20";
    const int comboStars = 210 + 5 * 20;  // 1 + 2 + ... + 20, then five merges at 20
    if (status == 1) {
      ASSERT_EQ(shown.size(), 3u);
      EXPECT_EQ(shown[0].combo, 10);
      EXPECT_EQ(shown[0].text, "Cool!");
      EXPECT_EQ(shown[0].texture, "");
      EXPECT_EQ(shown[1].combo, 15);
      EXPECT_EQ(shown[1].text, "Awesome!");
      EXPECT_EQ(shown[1].texture, rank.OrangeGradientTexture());
      EXPECT_EQ(shown[2].combo, 20);
      EXPECT_EQ(shown[2].text, "Perfect!");
      EXPECT_EQ(shown[2].texture, rank.RainbowTexture());
      for (const Seen& seen : shown) {
        if (!seen.texture.empty()) {
          EXPECT_NE(engine::TextureLibrary::Find(seen.texture), nullptr) << seen.text;
        }
      }
      // Read after the last merge, so these values belong to the final rank's face.
      const engine::Material& face = *text.GetMaterial();
      EXPECT_FLOAT_EQ(face.GetFloat(engine::Text::kFaceTexScaleXProperty), 0.0f);
      EXPECT_FLOAT_EQ(face.GetFloat(engine::Text::kFaceTexScaleYProperty), 0.5f);
      EXPECT_FLOAT_EQ(face.GetFloat(engine::Text::kFaceUVSpeedYProperty), 1.5f);
      // The three ranks add 22 to the 310 combo stars, making 332.
      EXPECT_EQ(co.GetEarnedStarCount(), comboStars + 5 + 7 + 10);
    } else {
      EXPECT_TRUE(shown.empty());
      EXPECT_FALSE(text.GetGameObject()->ActiveSelf());
      EXPECT_EQ(co.GetEarnedStarCount(), comboStars);
    }
    // Earned stars are counted at the merge, but the bar counts a star when it lands, so the two
    // agree only after the flights have ended.
    other.StepScaled(4.0);
    EXPECT_EQ(co.GetSceneReferences()._gameplayStarBarUI->GetCollectedStarCount(), co.GetEarnedStarCount());
  }
}

TEST(LevelCourseRulesEachLevelTest, TheWallsNarrowOnceAtTheFirstMatchLeavingFiveTriplesAndNeverOnLevelOne) {
  struct Case {
    int level;
    bool narrows;
  };
  for (const Case c : {Case{12, true}, Case{1, false}}) {
    CourseGame other;
    ASSERT_TRUE(other.OpenLevel(c.level));
    GamePlaySceneController& co = *other.Course();
    PairMatchController& board = *other.Board();
    const float left = board.GetSceneReferences()._leftBorderTransform->GetPosition().x;
    // The calls step over the limit: 6 is too many, 5 triggers the narrowing, and 4 must not
    // trigger it again. A second narrowing would carry the wall past 0.6, which is why its
    // position is compared only after the 13 seconds have let the movement finish.
    co.OnPairItemMatchCompleted(6);
    EXPECT_FALSE(co.IsBordersNarrowed());
    co.OnPairItemMatchCompleted(5);
    EXPECT_EQ(co.IsBordersNarrowed(), c.narrows) << c.level;
    co.OnPairItemMatchCompleted(4);
    other.StepScaled(13.0);
    const float moved = board.GetSceneReferences()._leftBorderTransform->GetPosition().x - left;
    EXPECT_NEAR(moved, c.narrows ? 0.6f : 0.0f, 1e-3f) << c.level << ": once, by 0.6";
  }
}

TEST_F(LevelCourseRulesTest, TheLastMatchStopsTheCountdownAndItsCompletionWinsTheLevel) {
  Open(12);
  // A match reports its start and its completion separately. With one triple still to come the
  // start leaves the countdown running; with none it stops it, and the completion then wins the
  // level within the same call.
  course->OnPairItemMatchStarted(1);
  EXPECT_TRUE(course->IsCountdownRunning());
  course->OnPairItemMatchStarted(0);
  EXPECT_FALSE(course->IsCountdownRunning()) << "time cannot run out during the last merge";
  course->OnPairItemMatchCompleted(0);
  EXPECT_EQ(course->CurrentState, GameStates::AfterGame);
  EXPECT_EQ(game.User().GetUserLevel(), 13);
}

TEST_F(LevelCourseRulesTest, AMergeSavesACheckpointOnlyUnderAllFourConditions) {
  Open(12);
  SaveProgressController& save = *game.Registry().SaveProgressController;
  // Together with the 2.5 seconds from Open() this makes 3.7 seconds of play, enough for the three
  // ticks the next line asks for.
  game.StepScaled(1.2);
  ASSERT_GE(course->GetInterstitialTimer(), 3) << "countdown ticks since the level started";
  struct Case {
    bool timerAboveFrequency;
    int remaining;
    int seconds;
    bool payer;
    bool saved;
  };
  // The first case meets all four conditions. Each of the others breaks exactly one, by the
  // smallest margin where it is a number: as many ticks as the frequency, 2 items instead of 3, 30
  // seconds instead of 31, or a paying player.
  for (const Case c :
       {Case{true, 3, 31, false, true}, Case{false, 3, 31, false, false}, Case{true, 2, 31, false, false},
        Case{true, 3, 30, false, false}, Case{true, 3, 31, true, false}}) {
    // Without this the checkpoint saved by the first case would still be found in the cases that
    // must not save.
    save.DeleteProgressDataFromLocal();
    // More countdown seconds since the last interstitial than the frequency, or exactly as many.
    Config().InterstitialShowLevelFrequency = course->GetInterstitialTimer() - (c.timerAboveFrequency ? 1 : 0);
    game.User().SetIsPayer(c.payer);
    course->CountdownSeconds = c.seconds;
    course->OnPairItemMergeStarted(c.remaining, engine::Vec3(0));
    EXPECT_EQ(save.IsProgressDataExistInLocal(), c.saved)
        << c.timerAboveFrequency << " " << c.remaining << " " << c.seconds << " " << c.payer;
    course->CountdownSeconds = 100;
  }
}

// ---------------------------------------------------------------------------------------------
// In-level handlers

TEST_F(LevelCourseRulesTest, ATakenItemVibratesLightlyATenthOfASecondAfterItReachesTheRow) {
  game.User().SetIsVibrationActive(true);
  Open(12);
  platform::SimulatedHaptics& haptics = *platform::SimulatedHaptics::Current();
  // Drops requests made while the level opened, so the count of one below belongs to the tap
  // alone.
  haptics.Clear();
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  PairMatchItem* target = player.FirstReachableItem();
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(player.TapItem(target));
  game.StepScaled(0.3);
  ASSERT_EQ(haptics.Requests().size(), 1u);
  EXPECT_EQ(haptics.Requests()[0].milliseconds, 16);
}

TEST_F(LevelCourseRulesTest, TouchesAreDroppedWhileAPopupIsOpen) {
  // The smallest popup that serves here: the callback fills the new root with a canvas group and a
  // plain Popup.
  engine::Resources::RegisterPrefab("Popups/CourseTestPopup", [](engine::GameObject& root) {
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<Popup>();
  });
  Open(12);
  PopupController& popups = game.Popups();
  auto args = std::make_shared<PopupArgs>();
  args->PopupPrefab = "Popups/CourseTestPopup";
  popups.AddPopupToQueue(args);
  ASSERT_TRUE(popups.IsPopupActive());
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  PairMatchItem* target = player.FirstReachableItem();
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(player.TapItem(target));
  popups.CloseActivePopup(true, nullptr);
  // Closing takes time, and touches count again only once no popup is active. Tapping the same
  // item then succeeds, which shows that the popup, and not the item's place in the pile, blocked
  // the first tap.
  game.StepScaled(0.4);
  ASSERT_FALSE(popups.IsPopupActive());
  EXPECT_TRUE(player.TapItem(target));
}

TEST_F(LevelCourseRulesTest, HintAndShuffleCostAPowerUpOnlyWhenTheBoardActed) {
  Open(12);
  PowerUpController& powerUps = *game.Registry().PowerUpController;
  const int hintsUsed = HintUsage();
  powerUps.PreparePowerUp(PowerUpTypes::Hint);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "hint", "12"), 1);
  EXPECT_EQ(HintUsage(), hintsUsed + 1) << "the hint acted: one use";

  engine::Transform* camera = course->GetSceneReferences()._gameCamera->GetTransform();
  // Taken before the first shake. If the second shuffle took its rest position from a camera still
  // displaced by the first, the camera would end away from this point.
  const engine::Vec3 rest = camera->GetPosition();
  const std::int32_t shufflesUsed = Uses(PowerUpTypes::Shuffle);
  powerUps.PreparePowerUp(PowerUpTypes::Shuffle);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "shuffle", "12"), 1);
  EXPECT_TRUE(course->IsShakingScreen());
  game.world.Step(6);
  EXPECT_NE(camera->GetPosition(), rest);
  // A second shuffle during the shake completes the first (the camera back at rest) first.
  powerUps.PreparePowerUp(PowerUpTypes::Shuffle);
  EXPECT_TRUE(course->IsShakingScreen());
  game.StepScaled(0.5);
  EXPECT_FALSE(course->IsShakingScreen());
  EXPECT_EQ(camera->GetPosition(), rest);
  EXPECT_EQ(Uses(PowerUpTypes::Shuffle), shufflesUsed + 2);

  // With nothing left on the pile the board cannot act: no power-up is used.
  PairMatchController& board = *game.Board();
  // The 100 has to cover whatever the pile still holds. Items are taken off the board's list as
  // they are fetched, then destroyed, and the two frames after the loop let that take effect.
  for (PairMatchItem* item : board.GetRandomPairMatchItemsWithTripletsAndRemoveFromList(100)) {
    item->DestroyPairMatchItem();
  }
  game.world.Step(2);
  const int used = HintUsage();
  // The use count read above covers the hint alone; comparing the whole stock also catches a
  // magnet being spent.
  const std::vector<PowerUpDTO> stock = game.User().GetPowerUpList();
  powerUps.PreparePowerUp(PowerUpTypes::Hint);
  powerUps.PreparePowerUp(PowerUpTypes::Magnet);
  EXPECT_EQ(HintUsage(), used);
  EXPECT_EQ(game.User().GetPowerUpList(), stock);
}

TEST_F(LevelCourseRulesTest, EnteringALevelTwiceCountsThePersonOnceAndTheEntryTwiceWithTheChosenBoosts) {
  // Chosen once, yet the magnet and the extra time are each counted twice below, so the choice has
  // to survive the first entry.
  game.User().SetLastSelectedPreLevelPowerUps({PowerUpTypes::Magnet, PowerUpTypes::ExtraTime, PowerUpTypes::Hint});
  Open(12);
  ASSERT_TRUE(game.OpenLevel(12));
  auto& statistics = game.Statistics();
  EXPECT_EQ(statistics.CountCustomEvents("level", "person", "12"), 1);
  EXPECT_EQ(statistics.CountCustomEvents("level", "enter", "12"), 2);
  EXPECT_EQ(statistics.CountCustomEvents("level", "magnet", "12"), 2);
  EXPECT_EQ(statistics.CountCustomEvents("level", "time", "12"), 2);
  int started = 0;
  // Level starts are journal entries of their own kind, apart from the custom events counted
  // above. Each matching entry adds 1 through the bool.
  for (const auto& entry : statistics.Journal()) {
    started += entry.kind == platform::SimulatedChannelStatisticsService::Kind::LevelStarted && entry.level == "12";
  }
  EXPECT_EQ(started, 2);
}

}  // namespace
}  // namespace orvane
