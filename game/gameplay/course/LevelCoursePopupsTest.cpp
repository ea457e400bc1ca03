// The popups around a level as the player meets them: the game's real start-up, "GameplayScene"
// opened as the game opens it, levels won by tapping and lost by the countdown, every popup
// answered through the UI event path, and the rewarded videos shown by the channel's simulated
// ad service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopup.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/PauseGamePopup.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/menu/LifePopup.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/StorePage.h"
#include "game/rewards/PiggyBankCollectPopup.h"
#include "game/rewards/StarPopup.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::ActivePopup;
using testing_support::CourseGame;
using testing_support::FindNamed;
using testing_support::ScriptedPlayer;
using testing_support::StepUntilPopupShown;

const std::vector<std::string> kResultPopups = {
    "ShowPiggyBankCollectPopup", "ShowStarPopup",    "ShowLevelSuccessRewardPopup",
    "ShowLevelSuccessPopup",     "ShowNoMovesPopup", "ShowLevelFailedPopup"};
constexpr const char* kNoFillText = "广告未填充,请稍候重试";

bool Tap(CourseGame& game, const engine::Component* on, const std::string& name) {
  return on != nullptr && testing_support::TapNamed(game.world, on->GetGameObject(), name);
}

bool Shown(const engine::Component* on, const std::string& name) {
  engine::GameObject* found = on != nullptr ? FindNamed(on->GetGameObject(), name) : nullptr;
  return found != nullptr && found->ActiveInHierarchy();
}

// Opens `level` and plays it to a win; false when it was not won.
bool WinLevel(CourseGame& game, int level) {
  if (!game.OpenLevel(level)) return false;
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  return testing_support::PlayToTheEnd(game, player) && game.Course()->CurrentState == GameStates::AfterGame &&
         game.User().GetUserLevel() == level + 1;
}

// After a win: lets the piggy-bank collect popup (when one comes) fill the bank and close, takes
// the star popup's plain claim, and returns the result popup that follows (the reward popup or,
// after the pack reward's claim, the level-success popup).
Popup* ThroughTheWinPopups(CourseGame& game) {
  engine::Ref<StarPopup> star(StepUntilPopupShown<StarPopup>(game.world, 1800));
  if (!star) return nullptr;
  if (!Tap(game, star.Get(), "ClaimX1Button")) return nullptr;
  PackRewardUI* pack = game.Course()->GetSceneReferences()._packRewardUI.Get();
  game.world.StepUntil(
      [&] {
        return ActivePopup<LevelEndRewardPopup>() != nullptr || ActivePopup<LevelEndPopup>() != nullptr ||
               (pack != nullptr && Shown(pack, "ClaimButton"));
      },
      900);
  if (pack != nullptr && Shown(pack, "ClaimButton")) {
    if (!Tap(game, pack, "ClaimButton")) return nullptr;
    return StepUntilPopupShown<LevelEndPopup>(game.world);
  }
  game.world.StepSeconds(0.35);
  return game.Popups().GetCurrentActivePopup();
}

// ---------------------------------------------------------------------------------------------
// Wins

TEST(LevelCoursePopupsTest, AWinFillsThePiggyBankTakesTheStarClaimAndTheRewardPopupLeadsToTheNextLevel) {
  CourseGame game;
  UserController& user = game.User();
  const int bankBefore = user.GetPiggyBankCollectedGoldCount();
  const int progressBefore = user.GetPairMatchPackLevelProgress();
  ASSERT_TRUE(WinLevel(game, 5));

  PiggyBankCollectPopup* piggy = StepUntilPopupShown<PiggyBankCollectPopup>(game.world, 1800);
  ASSERT_NE(piggy, nullptr) << "a win that leaves the player above level 4 fills the piggy bank";
  EXPECT_EQ(user.GetPiggyBankCollectedGoldCount(), bankBefore + 200);

  Popup* result = ThroughTheWinPopups(game);
  auto* reward = dynamic_cast<LevelEndRewardPopup*>(result);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(user.GetPairMatchPackLevelProgress(), progressBefore + 1);
  EXPECT_EQ(game.PopupLines(kResultPopups),
            (std::vector<std::string>{"ShowPiggyBankCollectPopup", "ShowStarPopup", "ShowLevelSuccessRewardPopup"}));

  // Next: the pre-level popup for level 6, whose play button opens the gameplay scene anew at the
  // new level.
  game.world.StepSeconds(1.0);
  ASSERT_TRUE(Tap(game, reward, "NextButton"));
  PreLevelPowerUpPopup* preLevel = StepUntilPopupShown<PreLevelPowerUpPopup>(game.world);
  ASSERT_NE(preLevel, nullptr);
  EXPECT_EQ(preLevel->Level(), 6);
  game.world.StepSeconds(0.5);
  const engine::Ref<GamePlaySceneController> previous(game.Course());
  ASSERT_TRUE(Tap(game, preLevel, "PlayButton"));
  ASSERT_TRUE(game.world.StepUntil(
      [&] {
        GamePlaySceneController* course = game.Course();
        return course != nullptr && course != previous.Get() && course->CurrentState == GameStates::InGame;
      },
      900));
  EXPECT_EQ(game.Course()->GetSceneReferences()._gameplayUI->GetSceneReferences()._levelText->GetText(), "关卡6");
}

TEST(LevelCoursePopupsTest, AfterEveryFifthLevelTheNextButtonReturnsToTheMenu) {
  // Level 4 also shows the piggy bank (the player is at 5 after it); 9 and 19 follow the rule.
  for (int level : {4, 9, 19}) {
    SCOPED_TRACE(level);
    CourseGame game;
    ASSERT_TRUE(WinLevel(game, level));
    Popup* result = ThroughTheWinPopups(game);
    ASSERT_NE(result, nullptr);
    game.world.StepSeconds(1.0);
    const int menusBefore = game.menuScenesEntered;
    ASSERT_TRUE(Tap(game, result, "NextButton"));
    EXPECT_TRUE(game.WaitForMenuStart(menusBefore + 1));
    EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "PreLevelPowerUpPopup is not available"), 0);
  }
}

TEST(LevelCoursePopupsTest, AWinOneLevelShortOfThePackShowsThePackRewardThenTheLevelSuccessPopup) {
  CourseGame game;
  PairController& pairs = *game.Registry().PairController;
  UserController& user = game.User();
  const PairMatchPacks earned = user.GetLastEarnedPairMatchPack();
  const PairMatchPacks next = pairs.GetNextPairMatchPack(earned);
  user.SetPairMatchPackLevelProgress(pairs.GetPairMatchPackLevelOffset(next) - 1);
  ASSERT_TRUE(WinLevel(game, 6));
  auto* success = dynamic_cast<LevelEndPopup*>(ThroughTheWinPopups(game));
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->GetLevelEndPopupType(), LevelEndPopup::LevelEndPopupType::LevelSuccess);
  EXPECT_EQ(user.GetLastEarnedPairMatchPack(), next) << "the pack is granted";
  EXPECT_EQ(user.GetPairMatchPackLevelProgress(), 0);
  EXPECT_EQ(game.PopupLines(kResultPopups),
            (std::vector<std::string>{"ShowPiggyBankCollectPopup", "ShowStarPopup", "ShowLevelSuccessPopup"}));
}

// ---------------------------------------------------------------------------------------------
// Losses

// Loses the level by the countdown and returns the continue popup once it has grown in.
RewardedPopup* LoseToTheContinuePopup(CourseGame& game) {
  if (!game.LoseByTimeOver()) return nullptr;
  return StepUntilPopupShown<RewardedPopup>(game.world);
}

TEST(LevelCoursePopupsTest, TheContinueVideoResumesWhenRewardedOrOpenTwentySecondsAndGivesUpWhenClosedEarlier) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  game.StepScaled(2.0);
  GamePlaySceneController& course = *game.Course();
  platform::SimulatedChannelAdService& ads = testing_support::GameWorld::AdService();

  // The placement stops being ready after the readiness check: nothing is shown, the no-fill text
  // comes and the button answers again.
  RewardedPopup* popup = LoseToTheContinuePopup(game);
  ASSERT_NE(popup, nullptr);
  ads.SetReady("level_fail_mfzs", false);
  ASSERT_TRUE(Tap(game, popup, "VideoButton"));
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(), kNoFillText);
  EXPECT_EQ(ads.OpenCount("level_fail_mfzs"), 0);
  ads.SetReady("level_fail_mfzs", true);

  struct Case {
    bool rewarded;
    double openSeconds;
    bool resumes;
  };
  bool first = true;
  for (const Case c : {Case{true, 5, true}, Case{false, 25, true}, Case{false, 20, true}, Case{false, 19, false}}) {
    SCOPED_TRACE(c.openSeconds);
    if (!first) popup = LoseToTheContinuePopup(game);
    first = false;
    ASSERT_NE(popup, nullptr);
    testing_support::ScriptRewardedVideos(c.rewarded, c.openSeconds);
    const int opens = ads.OpenCount("level_fail_mfzs");
    ASSERT_TRUE(Tap(game, popup, "VideoButton"));
    EXPECT_EQ(ads.OpenCount("level_fail_mfzs"), opens + 1) << "the video goes through the channel";
    testing_support::LetRewardedVideoEnd(game.world, c.openSeconds);
    if (c.resumes) {
      EXPECT_EQ(course.CurrentState, GameStates::InGame);
      EXPECT_EQ(course.CountdownSeconds, 60);
      EXPECT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }, 120));
    } else {
      // The starter offer comes before the failed popup; the player closes it.
      ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
      auto* failed = StepUntilPopupShown<LevelEndPopup>(game.world);
      ASSERT_NE(failed, nullptr);
      EXPECT_EQ(failed->GetLevelEndPopupType(), LevelEndPopup::LevelEndPopupType::LevelFail);
      EXPECT_EQ(failed->GetLevel(), 0);
      EXPECT_EQ(course.CurrentState, GameStates::AfterGame);
    }
  }
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "revive_time", "12"), 3);
}

TEST(LevelCoursePopupsTest, TwoHundredGoldBuyTheContinueAndOneLessOpensTheStoreThatReturnsToIt) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  game.StepScaled(2.0);
  GamePlaySceneController& course = *game.Course();
  UserController& user = game.User();

  user.SetGold(200);
  RewardedPopup* popup = LoseToTheContinuePopup(game);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Tap(game, popup, "GoldButton"));
  ASSERT_TRUE(Tap(game, popup, "GoldButton"));  // a second tap on the closing popup spends nothing
  EXPECT_EQ(user.GetGold(), 0);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(course.CountdownSeconds, 60);

  user.SetGold(199);
  popup = LoseToTheContinuePopup(game);
  ASSERT_NE(popup, nullptr);
  const engine::Ref<RewardedPopup> first(popup);
  ASSERT_TRUE(Tap(game, popup, "GoldButton"));
  EXPECT_EQ(user.GetGold(), 199) << "no gold is taken";
  // Short of gold the starter offer comes first; the player closes it. The store then opens over the
  // paused level; closed, it queues the continue popup it was opened from.
  ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  StorePage* store = StepUntilPopupShown<StorePage>(game.world);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Location(), ShowStoreLocations::EndGame);
  ASSERT_TRUE(Tap(game, store, "CloseButton"));
  RewardedPopup* again = StepUntilPopupShown<RewardedPopup>(game.world);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(first) << "a fresh continue popup";
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowStorePopup"), 1);
  EXPECT_EQ(again->Properties()->FailType, FailTypes::TimeOver);
  // It still continues the same level.
  user.SetGold(200);
  ASSERT_TRUE(Tap(game, again, "GoldButton"));
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(user.GetGold(), 0);
}

TEST(LevelCoursePopupsTest, GivingUpWarnsOnceAboutTheUfoRushTierThenShowsTheLevelFailedPopup) {
  struct Case {
    CrownRushTiers tier;
    int closePresses;
  };
  for (const Case c : {Case{CrownRushTiers::Tier2, 2}, Case{CrownRushTiers::None, 1}}) {
    SCOPED_TRACE(ToString(c.tier));
    CourseGame game;
    ASSERT_TRUE(game.OpenLevel(12));
    game.StepScaled(1.0);
    game.Registry().SessionDataController->CurrentCrownRushTier = c.tier;
    RewardedPopup* popup = LoseToTheContinuePopup(game);
    ASSERT_NE(popup, nullptr);
    for (int press = 1; press < c.closePresses; ++press) {
      ASSERT_TRUE(Tap(game, popup, "CloseButton"));
      EXPECT_TRUE(Shown(popup, "OneMoreChancePanel"));
      EXPECT_NE(
          testing_support::GameWorld::FindComponent<engine::Text>(popup, "OneMoreChanceDesc")->GetText().find("第2级"),
          std::string::npos);
      EXPECT_EQ(ActivePopup<RewardedPopup>(), popup) << "the warning keeps the popup open";
      game.world.StepSeconds(0.5);
    }
    ASSERT_TRUE(Tap(game, popup, "CloseButton"));
    ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
    auto* failed = StepUntilPopupShown<LevelEndPopup>(game.world);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetLevel(), 0);
    EXPECT_EQ(game.PopupLines(kResultPopups), (std::vector<std::string>{"ShowNoMovesPopup", "ShowLevelFailedPopup"}));
    EXPECT_EQ(game.Statistics().CountCustomEvents("level", "revive_time", "12"), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Pause

PauseGamePopup* PressPause(CourseGame& game) {
  GameplayUI* hud = game.Course()->GetSceneReferences()._gameplayUI.Get();
  if (hud == nullptr ||
      !testing_support::TapNamed(game.world, hud->GetSceneReferences()._pauseButton->GetGameObject(), "PauseButton")) {
    return nullptr;
  }
  return StepUntilPopupShown<PauseGamePopup>(game.world);
}

TEST(LevelCoursePopupsTest, ThePausePopupResumesReplaysThroughTheLifeCheckAndGoesHome) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  game.world.StepSeconds(1.0);  // the scene change's fade ends
  GamePlaySceneController* course = game.Course();

  // Continue.
  PauseGamePopup* pause = PressPause(game);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  ASSERT_TRUE(Tap(game, pause, "ContinueButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }, 120));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(course->IsGamePaused());

  // Replay with a life left: the pre-level popup's play button closes it and the level starts
  // again with another life taken.
  const int lives = game.Lives().GetCurrentLife();
  game.StepScaled(2.0);
  pause = PressPause(game);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(Tap(game, pause, "ReplayButton"));
  PreLevelPowerUpPopup* preLevel = StepUntilPopupShown<PreLevelPowerUpPopup>(game.world);
  ASSERT_NE(preLevel, nullptr);
  game.world.StepSeconds(0.5);
  ASSERT_TRUE(Tap(game, preLevel, "PlayButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return course->CountdownSeconds == course->GetCalculatedLevelTime(); }, 120));
  EXPECT_EQ(course->CurrentState, GameStates::InGame);
  EXPECT_EQ(game.Lives().GetCurrentLife(), lives - 1);
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowPreLevelPowerUpPopup"), 1);

  // Replay without a life: the lives popup closed without a life gained, and the pause popup's
  // close runs once more as the way home.
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();
  game.User().SetFullLifeTimestamp(now + 10 * LifeController::kUnitFillSeconds);
  ASSERT_TRUE(game.Lives().IsLifeEmpty());
  pause = PressPause(game);
  ASSERT_NE(pause, nullptr);
  const int menusBefore = game.menuScenesEntered;
  ASSERT_TRUE(Tap(game, pause, "ReplayButton"));
  // Without lives the starter offer comes before the lives popup.
  ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  LifePopup* livesPopup = StepUntilPopupShown<LifePopup>(game.world);
  ASSERT_NE(livesPopup, nullptr);
  game.world.StepSeconds(0.3);
  ASSERT_TRUE(Tap(game, livesPopup, "CloseButton"));
  EXPECT_TRUE(game.WaitForMenuStart(menusBefore + 1));
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowLifePopup"), 1);
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowPreLevelPowerUpPopup"), 1);

  // Home from a fresh level.
  game.User().SetFullLifeTimestamp(0);
  ASSERT_TRUE(game.OpenLevel(12));
  game.world.StepSeconds(1.0);
  pause = PressPause(game);
  ASSERT_NE(pause, nullptr);
  const int menusThen = game.menuScenesEntered;
  ASSERT_TRUE(Tap(game, pause, "HomeButton"));
  EXPECT_TRUE(game.WaitForMenuStart(menusThen + 1));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "paused_exit", "12"), 1);
}

}  // namespace
}  // namespace orvane
