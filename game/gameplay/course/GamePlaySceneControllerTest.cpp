#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConfigController.h"
#include "game/core/Popup.h"
#include "game/core/SessionDataController.h"
#include "game/gameplay/board/MatchPoint.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/course/CountdownBarUI.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/course/TutorialController.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/PauseGamePopup.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/User.h"
#include "game/profile/UserController.h"
#include "game/rewards/StarPopup.h"
#include "game/rewards/StarPopupArgs.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::ScriptedPlayer;

constexpr double kFrame = 1.0 / 60.0;
const std::vector<std::string> kResultPopups = {
    "ShowPiggyBankCollectPopup", "ShowStarPopup",    "ShowLevelSuccessRewardPopup",
    "ShowLevelSuccessPopup",     "ShowNoMovesPopup", "ShowLevelFailedPopup"};

int HintStock(UserController& user) {
  for (const PowerUpDTO& entry : user.GetPowerUpList()) {
    if (entry.powerUpType == PowerUpTypes::Hint) return entry.powerUpAmount;
  }
  return -1;
}

// Takes the star popup's plain claim once it is on screen; false when none came.
bool ClaimTheStarPopup(CourseGame& game) {
  StarPopup* star = testing_support::StepUntilPopupShown<StarPopup>(game.world, 900);
  return star != nullptr && testing_support::TapNamed(game.world, star->GetGameObject(), "ClaimX1Button");
}

CountdownBarUI* CountdownBar(GamePlaySceneController& course) {
  return course.GetSceneReferences()._gameplayUI->GetSceneReferences()._countdownBarUI.Get();
}

// ---------------------------------------------------------------------------------------------
// A whole level won by tapping

// The star quest's count; the quest stands at 0 of 1000 in a fresh profile.
int QuestStars(UserController& user) {
  const auto& quest = user.GetCollectStarQuestQuest();
  return quest ? quest->currentStarAmount : -1;
}
// The stars handed to the menu's star widget (reading them hands them again, as the menu reads once).
int HandedQuestStars(CourseGame& game) {
  SessionDataController& session = *game.Registry().SessionDataController;
  const int handed = session.GetLastQuestStarCollectAmount();
  session.SetLastQuestStarCollectAmount(handed);
  return handed;
}

TEST(GamePlaySceneControllerTest, AWonLevelRaisesTheLevelGivesTheLifeBackAndLeadsThroughTheResultPopups) {
  CourseGame game;
  testing_support::EventsReportBackend events;
  UserController& user = game.User();
  user.SetWinSequence(4);
  user.SetUserDifficultyTier(3);
  const int livesBefore = game.Lives().GetCurrentLife();
  ASSERT_TRUE(game.OpenLevel(17));
  const int questStars = QuestStars(user);
  GamePlaySceneController& course = *game.Course();
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore - 1) << "the preparation takes a life";
  EXPECT_EQ(game.SupportLinesContaining("INFO [GamePlaySceneController] Current Game Screen -> Gameplay"), 1);
  EXPECT_EQ(game.SupportLinesContaining("INFO [GamePlaySceneController] Level Started: 17"), 1);
  EXPECT_EQ(game.SupportLinesContaining("INFO [GamePlaySceneController] Current Crown Rush Tier: None"), 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "enter", "17"), 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "person", "17"), 1);

  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  double endedAt = -1.0;
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player, 300.0, &endedAt));
  ASSERT_EQ(course.CurrentState, GameStates::AfterGame);
  const int secondsLeft = course.CountdownSeconds;
  ASSERT_GT(secondsLeft, course.GetCalculatedLevelTime() / 2) << "played in under half the time";

  EXPECT_EQ(user.GetUserLevel(), 18);
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore) << "the win gives the life back";
  EXPECT_EQ(user.GetWinSequence(), 5);
  EXPECT_EQ(user.GetUserDifficultyTier(), 5) << "more than half the time left: +2";
  EXPECT_EQ(user.GetLastLevelTimeOverLostCount(), 0);
  EXPECT_FALSE(game.Registry().SaveProgressController->IsProgressDataExistInLocal());

  // A second finish does nothing.
  course.FinishGame(false);
  EXPECT_EQ(user.GetUserLevel(), 18);
  EXPECT_TRUE(game.PopupLines({"ShowNoMovesPopup"}).empty());

  // The end-game stars: 1 s after the win every second left becomes a star, and 15 flights of
  // a/15 each land on the bar (the merges' last stars, worth 1 each, may still land among them).
  GameplayStarBarUI& stars = *course.GetSceneReferences()._gameplayStarBarUI;
  const int mergeStars = course.GetEarnedStarCount();
  ASSERT_TRUE(game.world.StepUntil([&] { return course.IsCollectingEndGameStars(); }, 120));
  EXPECT_NEAR(game.Now() - endedAt, 1.0, kFrame + 1e-6);
  EXPECT_EQ(course.GetEarnedStarCount(), mergeStars + secondsLeft) << "every second left is a star at once";
  std::vector<float> landings;
  float last = stars.GetCollectedStarValue();
  auto note = [&] {
    const float now = stars.GetCollectedStarValue();
    if (std::abs(now - last - 1.0f) > 1e-3f && now != last) landings.push_back(now - last);
    last = now;
  };
  ASSERT_TRUE(game.world.StepUntil(
      [&] {
        note();
        return course.GetPreviousEarnedStarCount() > 0;
      },
      600));
  for (int i = 0; i < 30; ++i) {
    game.world.Step(1);
    note();
  }
  ASSERT_EQ(landings.size(), 15u);
  for (float each : landings) EXPECT_NEAR(each, secondsLeft / 15.0f, 1e-4f);
  EXPECT_NEAR(stars.GetCollectedStarValue(), static_cast<float>(mergeStars + secondsLeft), 1e-3f);
  EXPECT_EQ(stars.GetCollectedStarCount(), mergeStars + secondsLeft);
  const int levelStars = mergeStars + secondsLeft;
  EXPECT_EQ(course.GetPreviousEarnedStarCount(), levelStars);
  EXPECT_EQ(course.GetEarnedStarCount(), 0);

  // The stars reach quests and team events exactly once; then the popups in their order.
  game.StepScaled(4.0);
  EXPECT_EQ(QuestStars(user), questStars + levelStars);
  EXPECT_EQ(HandedQuestStars(game), levelStars);
  EXPECT_EQ(events.StarsReported(game.world, 1), std::vector<int>{levelStars}) << "one events report, at the backend";
  ASSERT_TRUE(ClaimTheStarPopup(game));
  game.StepScaled(1.0);
  const std::vector<std::string> popups = game.PopupLines(kResultPopups);
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(popups[0], "ShowPiggyBankCollectPopup");
  EXPECT_EQ(popups[1], "ShowStarPopup");
  EXPECT_TRUE(popups[2] == "ShowLevelSuccessRewardPopup" || popups[2] == "ShowLevelSuccessPopup") << popups[2];
  EXPECT_EQ(user.GetCrownRushTier(), CrownRushTiers::Tier1) << "the win raised the UFO Rush tier";
}

TEST(GamePlaySceneControllerTest, TheTierGrowsByTwoWithMoreThanHalfTheTimeLeftElseByOneAndTheStreakWaitsForLevel17) {
  struct Case {
    int level;
    int secondsTakenAway;  // before play, so the win comes with less time
    int tierStep;
    int streakStep;
  };
  for (const Case c : {Case{3, 0, 2, 0}, Case{3, 60, 1, 0}, Case{16, 0, 2, 0}}) {
    CourseGame game;
    game.User().SetUserDifficultyTier(1);
    game.User().SetWinSequence(2);
    ASSERT_TRUE(game.OpenLevel(c.level)) << c.level;
    GamePlaySceneController& course = *game.Course();
    if (c.secondsTakenAway > 0) course.DecreaseCountdownSeconds(c.secondsTakenAway, true);
    game.StepScaled(2.5);
    ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
    ASSERT_TRUE(testing_support::PlayToTheEnd(game, player)) << c.level;
    EXPECT_EQ(game.User().GetUserLevel(), c.level + 1);
    EXPECT_EQ(game.User().GetUserDifficultyTier(), 1 + c.tierStep)
        << c.level << ": " << course.CountdownSeconds << " of " << course.GetCalculatedLevelTime() << " s left";
    EXPECT_EQ(game.User().GetWinSequence(), 2 + c.streakStep) << c.level;
  }
}

TEST(GamePlaySceneControllerTest, BelowLevel3TheWinSkipsThePiggyBankAndTheStarPopup) {
  CourseGame game;
  // Level 2 is a tutorial level: no countdown bar and neither timer.
  ASSERT_TRUE(game.OpenLevel(2));
  GamePlaySceneController& course = *game.Course();
  EXPECT_FALSE(course.IsCountdownRunning());
  EXPECT_FALSE(course.IsComboCountdownRunning());
  EXPECT_FALSE(CountdownBar(course)->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(course.GetSceneReferences()._tutorialController->IsTutorialShowed());
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  game.StepScaled(5.0);
  const std::vector<std::string> popups = game.PopupLines(kResultPopups);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_TRUE(popups[0] == "ShowLevelSuccessRewardPopup" || popups[0] == "ShowLevelSuccessPopup");
  EXPECT_EQ(game.User().GetUserLevel(), 3);
}

TEST(GamePlaySceneControllerTest, TheStarPopupsMultipliedClaimShowsAndHandsOnTheExtraStars) {
  CourseGame game;
  testing_support::EventsReportBackend events;
  game.User().SetStarClaimMultiplierTier(2);
  ASSERT_TRUE(game.OpenLevel(3));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  game.StepScaled(6.0);
  const int levelStars = course.GetPreviousEarnedStarCount();
  ASSERT_GT(levelStars, 0);
  const int questStars = QuestStars(game.User());
  auto args = course.CreateStarPopupArgs(3);
  EXPECT_EQ(args->StarCount, levelStars);
  EXPECT_FALSE(args->OnClaimX1);
  EXPECT_FALSE(args->OnPopupOpen);
  args->OnClaimX3(3);
  EXPECT_EQ(course.GetSceneReferences()._gameplayStarBarUI->GetCollectedStarCount(), 3 * levelStars);
  EXPECT_EQ(QuestStars(game.User()), questStars + 2 * levelStars);
  // The level's report, then the extra stars in one of their own (the first was taken).
  EXPECT_EQ(events.StarsReported(game.world, 2), (std::vector<int>{levelStars, 2 * levelStars}));
  EXPECT_EQ(HandedQuestStars(game), 3 * levelStars);
  EXPECT_EQ(game.User().GetStarClaimMultiplierTier(), 0);
}

TEST(GamePlaySceneControllerTest, AfterTheStarPopupTheNextPackDecidesBetweenThePackRewardAndTheRewardPopup) {
  struct Case {
    PairMatchPacks earned;
    int levelsShortOfTheNextPack;  // the next pack's level offset minus the progress
    const char* popup;
  };
  // One level short: the pack reward, then the level-success popup; two short: the reward popup
  // with its progress; every pack earned: the reward popup without.
  for (const Case c : {Case{PairMatchPacks::Default, 1, "ShowLevelSuccessPopup"},
                       Case{PairMatchPacks::Default, 2, "ShowLevelSuccessRewardPopup"},
                       Case{PairMatchPacks::Pack82, 1, "ShowLevelSuccessRewardPopup"}}) {
    CourseGame game;
    PairController& pairs = *game.Registry().PairController;
    game.User().SetLastEarnedPairMatchPack(c.earned);
    game.User().SetPairMatchPackLevelProgress(pairs.GetPairMatchPackLevelOffset(pairs.GetNextPairMatchPack(c.earned)) -
                                              c.levelsShortOfTheNextPack);
    ASSERT_TRUE(game.OpenLevel(3));
    game.StepScaled(2.5);
    ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
    ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
    ASSERT_TRUE(ClaimTheStarPopup(game));
    game.StepScaled(1.0);
    // The pack reward screen comes before the level-success popup, and grants the pack at once.
    const bool packReward = std::string(c.popup) == "ShowLevelSuccessPopup";
    PackRewardUI& pack = *game.Course()->GetSceneReferences()._packRewardUI;
    engine::GameObject* claim = testing_support::FindNamed(pack.GetGameObject(), "ClaimButton");
    ASSERT_TRUE(game.world.StepUntil([&] { return claim->ActiveInHierarchy(); }, 300) == packReward);
    if (packReward) {
      EXPECT_EQ(game.PopupLines(kResultPopups), (std::vector<std::string>{"ShowStarPopup"}));
      ASSERT_TRUE(testing_support::TapNamed(game.world, pack.GetGameObject(), "ClaimButton"));
      game.StepScaled(1.0);
    }
    const std::vector<std::string> popups = game.PopupLines(kResultPopups);
    ASSERT_EQ(popups.size(), 2u) << c.levelsShortOfTheNextPack;
    EXPECT_EQ(popups[0], "ShowStarPopup");
    EXPECT_EQ(popups[1], c.popup) << ToString(c.earned) << " " << c.levelsShortOfTheNextPack;
    EXPECT_EQ(game.User().GetLastEarnedPairMatchPack(), packReward ? pairs.GetNextPairMatchPack(c.earned) : c.earned);
  }
}

// ---------------------------------------------------------------------------------------------
// Losses and continues

TEST(GamePlaySceneControllerTest, ATimeOverLossComesOneSecondAfterZeroAndItsContinueAddsTheSeconds) {
  CourseGame game;
  testing_support::EventsReportBackend events;
  game.User().SetWinSequence(3);
  ASSERT_TRUE(game.OpenLevel(17));
  const int questStars = QuestStars(game.User());
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(1.0);
  course.DecreaseCountdownSeconds(course.CountdownSeconds - 2, true);
  ASSERT_TRUE(game.world.StepUntil([&] { return course.CountdownSeconds == 0; }, 300));
  const double zero = game.Now();
  ASSERT_TRUE(game.world.StepUntil([&] { return course.CurrentState == GameStates::AfterGame; }, 300));
  EXPECT_NEAR(game.Now() - zero, 1.0, kFrame + 1e-6);
  EXPECT_EQ(course.GetFailType(), FailTypes::TimeOver);
  EXPECT_EQ(game.User().GetLastLevelTimeOverLostCount(), 1);
  EXPECT_EQ(game.User().GetWinSequence(), 2) << "a loss from level 17 lowers the streak";
  EXPECT_EQ(game.User().GetUserLevel(), 17);
  EXPECT_FALSE(course.IsCountdownRunning());
  EXPECT_FALSE(course.IsComboCountdownRunning());
  EXPECT_EQ(game.PopupLines(kResultPopups), (std::vector<std::string>{"ShowNoMovesPopup"}));

  auto offer = course.CreateNoMovesPopupArgs();
  EXPECT_EQ(offer->FailType, FailTypes::TimeOver);
  EXPECT_EQ(offer->ConsecutiveFailAmountInLevel, 1);
  EXPECT_EQ(offer->ProgressiveLostCountInLevel, 1);
  EXPECT_EQ(offer->CollectedStarCount, course.GetEarnedStarCount());
  EXPECT_FALSE(offer->OnPopupOpen);
  EXPECT_FALSE(offer->OnPopupClose);

  // The continue taken: 60 s more, both timers again, the level played on.
  offer->OnRewardedWatched(60, std::nullopt);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(course.CountdownSeconds, 60);
  EXPECT_TRUE(course.IsCountdownRunning());
  EXPECT_TRUE(course.IsComboCountdownRunning());
  EXPECT_TRUE(CountdownBar(course)->IsCountdownRunning());
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "revive_time", "17"), 1);
  game.StepScaled(2.0);
  EXPECT_EQ(course.CountdownSeconds, 58);

  // A second loss in the same attempt counts 2; giving up hands the stars on once.
  ASSERT_TRUE(game.LoseByTimeOver());
  offer = course.CreateNoMovesPopupArgs();
  EXPECT_EQ(offer->ConsecutiveFailAmountInLevel, 2);
  EXPECT_EQ(offer->ProgressiveLostCountInLevel, 2);
  EXPECT_EQ(game.User().GetLastLevelTimeOverLostCount(), 2);
  offer->OnRewardedNotWatched();
  game.StepScaled(0.5);
  EXPECT_EQ(QuestStars(game.User()), questStars + HandedQuestStars(game));
  EXPECT_EQ(events.StarsReported(game.world, 1).size(), 1u) << "a lost level reports its stars once";
  EXPECT_EQ(game.PopupLines(kResultPopups),
            (std::vector<std::string>{"ShowNoMovesPopup", "ShowNoMovesPopup", "ShowLevelFailedPopup"}));
  EXPECT_EQ(game.User().GetUserLevel(), 17);
}

// A reachable item of the pile that makes no triple with the row; null when there is none.
PairMatchItem* AnItemWithoutATriple(const ScriptedPlayer& player) {
  for (PairMatchItem* item : player.PileItems()) {
    if (player.RowCount(item->PairMatchItemType) < 2 && player.IsReachable(*item)) return item;
  }
  return nullptr;
}

// Taps items into the row without ever making a triple until the row is full; the time of the
// release that fills it.
double FillTheRowWithoutATriple(CourseGame& game, ScriptedPlayer& player) {
  PairMatchController& board = *game.Board();
  testing_support::TouchInjector touch(game.Camera());
  for (int attempt = 0; attempt < 40 && !board.GetEmptyMatchTiles().empty(); ++attempt) {
    PairMatchItem* target = AnItemWithoutATriple(player);
    if (target == nullptr) {
      game.world.Step(10);
      continue;
    }
    const bool last = board.GetEmptyMatchTiles().size() == 1;
    // The row fills with this release: the flights before it land first, so it is this flight
    // whose landing finds the row full.
    if (last) game.StepScaled(0.5);
    touch.Tap(target->GetTransform()->GetPosition());
    // The press and the release come in two frames; the release is the one that takes the item.
    for (int frame = 0; frame < 4 && !target->IsActivated(); ++frame) game.world.Step(1);
    if (last && target->IsActivated()) return game.Now();
    game.world.Step(2);
  }
  return -1.0;
}

TEST(GamePlaySceneControllerTest, AFullRowLosesTheLevelWhenTheFillingFlightLandsAndItsContinueEmptiesTheRow) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  const double filled = FillTheRowWithoutATriple(game, player);
  ASSERT_GT(filled, 0.0) << "the row could not be filled";
  ASSERT_TRUE(game.world.StepUntil([&] { return course.CurrentState == GameStates::AfterGame; }, 120));
  EXPECT_NEAR(game.Now() - filled, 0.28, kFrame + 1e-6);
  EXPECT_EQ(course.GetFailType(), FailTypes::MaxTile);
  EXPECT_EQ(game.User().GetLastLevelTimeOverLostCount(), 0);
  EXPECT_EQ(game.PopupLines(kResultPopups), (std::vector<std::string>{"ShowNoMovesPopup"}));

  // The continue with a hint as its power-up: the row goes back onto the pile, and 1 s later play
  // resumes with both timers (the combo timer restarts after a full row too).
  const int hintsBefore = HintStock(game.User());
  const int secondsBefore = course.CountdownSeconds;
  auto offer = course.CreateNoMovesPopupArgs();
  EXPECT_EQ(offer->FailType, FailTypes::MaxTile);
  offer->OnRewardedWatched(0, PowerUpDTO{PowerUpTypes::Hint, 1});
  EXPECT_EQ(HintStock(game.User()), (hintsBefore < 0 ? 3 : hintsBefore) + 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "revive_normal", "12"), 1);
  EXPECT_TRUE(game.Board()->GetHoldingMatchTiles().empty());
  EXPECT_EQ(course.CurrentState, GameStates::AfterGame);
  game.StepScaled(1.0 + 2 * kFrame);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(course.CountdownSeconds, secondsBefore);
  EXPECT_TRUE(course.IsCountdownRunning());
  EXPECT_TRUE(course.IsComboCountdownRunning());
  // The level can be won from here, by touch, once the offer is off the screen (its button, which
  // took the continue, closes it).
  if (game.Registry().PopupController->IsPopupActive()) {
    game.Registry().PopupController->CloseActivePopupImmediate(nullptr);
  }
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  EXPECT_EQ(game.User().GetUserLevel(), 13);
}

// Taps items into the row without a triple until one tile is left free, and lets their flights
// land; false when the row could not be brought there.
bool FillTheRowToItsLastFreeTile(CourseGame& game, ScriptedPlayer& player) {
  PairMatchController& board = *game.Board();
  testing_support::TouchInjector touch(game.Camera());
  for (int attempt = 0; attempt < 40 && board.GetEmptyMatchTiles().size() > 1; ++attempt) {
    PairMatchItem* target = AnItemWithoutATriple(player);
    if (target == nullptr) {
      game.world.Step(10);
      continue;
    }
    touch.Tap(target->GetTransform()->GetPosition());
    for (int frame = 0; frame < 4 && !target->IsActivated(); ++frame) game.world.Step(1);
    game.world.Step(2);
  }
  game.StepScaled(0.5);
  return board.GetEmptyMatchTiles().size() == 1;
}

// Runs the countdown down until time runs out 0.15 s (scaled) from now; false when it never got
// there. The loss comes one second after the counter shows 0.
bool LeaveAFractionOfTheLastSecond(CourseGame& game, GamePlaySceneController& course) {
  course.DecreaseCountdownSeconds(course.CountdownSeconds, true);
  if (!game.world.StepUntil([&] { return course.CountdownSeconds == 0; }, 120)) return false;
  game.StepScaled(0.85);
  return course.CurrentState == GameStates::InGame;
}

// Buys the second chance of each continue popup in turn with its gold button, waiting for the
// popup of an earlier loss to go first.
struct ContinueBuyer {
  CourseGame& game;
  engine::Ref<RewardedPopup> earlier;

  // False when no new continue popup came.
  bool Buy() {
    if (!game.world.StepUntil([this] { return earlier.Get() == nullptr; }, 300)) return false;
    RewardedPopup* offer = testing_support::StepUntilPopupShown<RewardedPopup>(game.world, 300);
    earlier = offer;
    return offer != nullptr && testing_support::TapNamed(game.world, offer->GetGameObject(), "GoldButton");
  }
};

// Level 12 with the row one tile short of full, `item` (no pair of its kind in the row) ready to
// fill it, `gold` for the continues, and only a fraction of the countdown's last second left.
class TimeOverBesideTheLastFreeTile : public ::testing::Test {
 protected:
  void Prepare(int gold) {
    ASSERT_TRUE(game.OpenLevel(12));
    game.StepScaled(2.5);
    scripted.emplace(game.world, *game.Board(), testing_support::QuickPlay());
    ASSERT_TRUE(FillTheRowToItsLastFreeTile(game, *scripted));
    item = AnItemWithoutATriple(*scripted);
    ASSERT_NE(item, nullptr);
    game.User().SetGold(gold);
    ASSERT_TRUE(LeaveAFractionOfTheLastSecond(game, *game.Course()));
  }

  CourseGame game;
  std::optional<ScriptedPlayer> scripted;
  PairMatchItem* item = nullptr;
};

// Time runs out while the player's finger rests on an item, or while the flight of an item into
// the row's last free tile is in the air. Either way the paid continue must not find a frozen row.
TEST_F(TimeOverBesideTheLastFreeTile, AFingerRestingOnAnItemAsTimeRunsOutLeavesItOnThePileAndTheContinuePlaysOn) {
  ASSERT_NO_FATAL_FAILURE(Prepare(200));
  GamePlaySceneController& course = *game.Course();
  PairMatchController& board = *game.Board();
  PairMatchItem* held = item;
  ContinueBuyer buyer{game};
  testing_support::TouchInjector touch(game.Camera());
  touch.Press(held->GetTransform()->GetPosition());
  ASSERT_TRUE(game.world.StepUntil([&] { return board.GetHighlightedPairMatchItem() == held; }, 4));
  ASSERT_TRUE(game.world.StepUntil([&] { return course.CurrentState == GameStates::AfterGame; }, 30));
  EXPECT_EQ(course.GetFailType(), FailTypes::TimeOver);
  game.StepScaled(0.5);
  touch.Release();
  game.world.Step(2);
  EXPECT_FALSE(held->IsActivated()) << "the item under the finger is not taken when play stops";
  EXPECT_EQ(board.GetHighlightedPairMatchItem(), nullptr);
  EXPECT_EQ(board.GetEmptyMatchTiles().size(), 1u);

  // The paid continue: 60 s more, and the next tap is taken again (into the last free tile, which
  // fills the row and loses the level by a full row when its flight lands).
  ASSERT_TRUE(buyer.Buy());
  EXPECT_EQ(game.User().GetGold(), 0);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(course.CountdownSeconds, 60);
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Registry().PopupController->IsPopupActive(); }, 120));
  touch.Tap(held->GetTransform()->GetPosition());
  ASSERT_TRUE(game.world.StepUntil([&] { return course.CurrentState == GameStates::AfterGame; }, 60));
  EXPECT_TRUE(held->IsActivated());
  EXPECT_EQ(course.GetFailType(), FailTypes::MaxTile);
  EXPECT_EQ(game.PopupLines(kResultPopups), (std::vector<std::string>{"ShowNoMovesPopup", "ShowNoMovesPopup"}));
}

TEST_F(TimeOverBesideTheLastFreeTile,
       ARowFilledByAFlightLandingAfterTimeOverEndsThePaidContinueAsAFullRowKeepingItsSeconds) {
  ASSERT_NO_FATAL_FAILURE(Prepare(400));
  GamePlaySceneController& course = *game.Course();
  PairMatchController& board = *game.Board();
  ScriptedPlayer& player = *scripted;
  PairMatchItem* last = item;
  ContinueBuyer buyer{game};
  testing_support::TouchInjector touch(game.Camera());
  touch.Tap(last->GetTransform()->GetPosition());
  ASSERT_TRUE(game.world.StepUntil([&] { return last->IsActivated(); }, 4));
  ASSERT_TRUE(game.world.StepUntil([&] { return course.CurrentState == GameStates::AfterGame; }, 30));
  EXPECT_EQ(course.GetFailType(), FailTypes::TimeOver) << "time ran out while the item was in the air";
  game.StepScaled(0.5);
  EXPECT_TRUE(board.GetEmptyMatchTiles().empty()) << "the flight landed in the last free tile";
  EXPECT_EQ(course.CurrentState, GameStates::AfterGame);

  // The time continue finds the row full: the level is lost by the full row at once, and the 60
  // paid seconds wait for the row to be freed.
  ASSERT_TRUE(buyer.Buy());
  EXPECT_EQ(game.User().GetGold(), 200);
  EXPECT_EQ(course.CurrentState, GameStates::AfterGame);
  EXPECT_EQ(course.GetFailType(), FailTypes::MaxTile);
  EXPECT_EQ(course.CountdownSeconds, 60);
  EXPECT_FALSE(course.IsCountdownRunning());
  EXPECT_EQ(game.PopupLines(kResultPopups), (std::vector<std::string>{"ShowNoMovesPopup", "ShowNoMovesPopup"}));

  // Its continue throws the row back onto the pile and plays on with those seconds.
  ASSERT_TRUE(buyer.Buy());
  EXPECT_EQ(game.User().GetGold(), 0);
  EXPECT_TRUE(board.GetHoldingMatchTiles().empty());
  game.StepScaled(1.0 + 2 * kFrame);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(course.CountdownSeconds, 60);
  EXPECT_TRUE(course.IsCountdownRunning());
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Registry().PopupController->IsPopupActive(); }, 120));
  PairMatchItem* next = AnItemWithoutATriple(player);
  ASSERT_NE(next, nullptr);
  touch.Tap(next->GetTransform()->GetPosition());
  EXPECT_TRUE(game.world.StepUntil([&] { return next->IsActivated(); }, 4)) << "taps are taken again";
}

TEST(GamePlaySceneControllerTest, AContinueThatFindsNoTripleLeftWinsTheLevel) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(2.5);
  // The board loses every triple while the level is lost, with the continue popup on screen.
  ASSERT_TRUE(game.LoseByTimeOver());
  PairMatchController& board = *game.Board();
  const int triples = board.GetRemainingPairCountOnMatchComplete();
  for (PairMatchItem* item : board.GetRandomPairMatchItemsWithTripletsAndRemoveFromList(triples)) {
    item->DestroyPairMatchItem();
  }
  ASSERT_EQ(board.GetRemainingPairCountOnMatchComplete(), 0);
  course.CreateNoMovesPopupArgs()->OnRewardedWatched(60, std::nullopt);
  EXPECT_EQ(course.CurrentState, GameStates::AfterGame);
  EXPECT_EQ(game.User().GetUserLevel(), 13) << "the level finishes as won";
}

// ---------------------------------------------------------------------------------------------
// Pause, focus loss and the snapshot

TEST(GamePlaySceneControllerTest, ThePauseFreezesEveryScaledTimerWhileStarFlightsLand) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_EQ(player.PlayTriple(), 3);
  ASSERT_TRUE(game.world.StepUntil([&] { return course.ComboLeftTime > 0.0f; }, 120));
  course.OnInterstitialClosed();  // its 2 s wait is a scaled wait as well

  course.SetIsGamePaused(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  const int seconds = course.CountdownSeconds;
  const float comboLeft = course.ComboLeftTime;
  const int barText =
      std::stoi(course.GetSceneReferences()._gameplayStarBarUI->GetSceneReferences()._starCountText->GetText());
  const std::string countdownText = CountdownBar(course)->GetSceneReferences()._countdownText->GetText();
  course.OnInterstitialOpened();
  course.OnInterstitialClosed();
  game.world.StepSeconds(10.0);
  EXPECT_EQ(course.CountdownSeconds, seconds);
  EXPECT_FLOAT_EQ(course.ComboLeftTime, comboLeft);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_TRUE(course.IsInterstitialMarkShown()) << "the 2 s after an interstitial wait in scaled time";
  EXPECT_EQ(CountdownBar(course)->GetSceneReferences()._countdownText->GetText(), countdownText);
  // The merge's star flights run in unscaled time: they have landed during the pause.
  EXPECT_EQ(course.GetSceneReferences()._gameplayStarBarUI->GetCollectedStarCount(), course.GetEarnedStarCount());
  EXPECT_GE(course.GetEarnedStarCount(), barText);

  course.SetIsGamePaused(false);
  game.StepScaled(2.2);
  EXPECT_FALSE(course.IsInterstitialMarkShown());
  EXPECT_LT(course.CountdownSeconds, seconds);
  EXPECT_LT(course.ComboLeftTime, comboLeft);
}

TEST(GamePlaySceneControllerTest, ThePauseButtonPausesAndThePausePopupsCloseResumes) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(1.0);
  auto args = course.CreatePausePopupArgs();
  EXPECT_EQ(args->CollectedStarCount, course.GetEarnedStarCount());
  EXPECT_FALSE(args->OnPopupOpen);
  course.PauseGameWithUI();
  EXPECT_TRUE(course.IsGamePaused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowPauseGamePopup"), 1);
  // The pause popup's continue closes it, and its close resumes.
  PauseGamePopup* pause = testing_support::StepUntilPopupShown<PauseGamePopup>(game.world);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(course.IsGamePaused());
  ASSERT_TRUE(testing_support::TapNamed(game.world, pause->GetGameObject(), "ContinueButton"));
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }, 120));
  EXPECT_FALSE(course.IsGamePaused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(GamePlaySceneControllerTest, AReplayFromPauseTakesAnotherLifeAndStartsTheLevelAgain) {
  CourseGame game;
  game.User().SetLastLevelTimeOverLostCount(2);
  const int livesBefore = game.Lives().GetCurrentLife();
  ASSERT_TRUE(game.OpenLevel(12));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  player.PlayTriple();
  course.SetIsGamePaused(true);
  course.CreatePausePopupArgs()->OnReplay();
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_FALSE(course.IsGamePaused());
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore - 2);
  EXPECT_EQ(game.User().GetLastLevelTimeOverLostCount(), 0);
  EXPECT_EQ(course.GetEarnedStarCount(), 0);
  EXPECT_EQ(course.CountdownSeconds, course.GetCalculatedLevelTime());
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "enter", "12"), 2);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "person", "12"), 1) << "once per device and level";
  EXPECT_EQ(game.LogCount("CrownRushUfoController: DestroyCrownRushUfo"), 1);
  EXPECT_EQ(game.LogCount("PreLevelPowerUpController: DestroyPreLevelPowerUps"), 1);
  game.StepScaled(2.5);
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  EXPECT_EQ(game.User().GetUserLevel(), 13);
}

// The items of a level opened after another are built in the memory of the last level's items:
// nothing of how those were played shows on the new board, and it plays to its end as a fresh one.
TEST(GamePlaySceneControllerTest, ALevelBuiltOverTheLastLevelsItemsStartsFreshAndPlaysToItsEnd) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  game.StepScaled(2.5);
  {
    ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
    player.PlayTriple();
  }
  std::set<const void*> played;
  for (PairMatchItem* item : engine::Engine::Instance().FindObjectsOfType<PairMatchItem>(true)) {
    played.insert(item);
    // The last level's items leave changed: lifted, grown, turned to the row's layer.
    item->EnterHighlightedState();
    item->ActivatePairMatchItem();
    item->GetTransform()->SetLocalScale(engine::Vec3(2.5f));
    item->AddOutlineComponent();
  }
  ASSERT_FALSE(played.empty());
  ASSERT_TRUE(game.OpenLevel(12));
  const std::vector<PairMatchItem*> items = engine::Engine::Instance().FindObjectsOfType<PairMatchItem>(true);
  ASSERT_FALSE(items.empty());
  const auto reused =
      std::count_if(items.begin(), items.end(), [&](PairMatchItem* item) { return played.count(item); });
  EXPECT_GT(reused, 0) << "the new items take the old ones' memory";
  const engine::Vec3 scale = items.front()->GetTransform()->GetLocalScale();
  EXPECT_NE(scale, engine::Vec3(2.5f));
  for (PairMatchItem* item : items) {
    EXPECT_FALSE(item->IsActivated());
    EXPECT_EQ(item->GetOutlinable(), nullptr);
    EXPECT_EQ(item->GetTransform()->GetLocalScale(), scale);
    EXPECT_EQ(item->InitialScale, scale);
    EXPECT_TRUE(item->GetGameObject()->CompareTag("PairMatchItem"));
    EXPECT_FALSE(item->GetRigidbody()->GetIsKinematic());
    EXPECT_TRUE(item->GetRigidbody()->GetUseGravity());
    for (engine::Transform* part : item->GetTransform()->Children()) {
      EXPECT_EQ(part->GetGameObject()->GetLayer(), GameplayBoardLayout::kItemLayer);
    }
    EXPECT_EQ(item->GetGameObject()->GetLayer(), GameplayBoardLayout::kItemLayer);
  }
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  EXPECT_EQ(game.User().GetUserLevel(), 13);
}

TEST(GamePlaySceneControllerTest, ReturnHomeLeavesForTheMenuWithoutGivingTheLifeBack) {
  CourseGame game;
  const int livesBefore = game.Lives().GetCurrentLife();
  ASSERT_TRUE(game.OpenLevel(12));
  game.world.StepSeconds(1.0);  // the scene change's fade ends
  const int menusBefore = game.menuScenesEntered;
  game.Course()->CreatePausePopupArgs()->OnReturnHome();
  ASSERT_TRUE(game.WaitForMenuStart(menusBefore + 1));
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore - 1);
  EXPECT_EQ(game.User().GetUserLevel(), 12);
}

// The snapshot of a level left by a focus loss, and the level opened again `ageSeconds` later.
struct RestoreRun {
  bool restored = false;
  int ufoFlightsAfterReturn = 0;
  bool fileLeft = false;
  int countdownSaved = 0, countdownRestored = 0;
  std::size_t itemsSaved = 0, itemsRestored = 0;
  std::size_t rowSaved = 0, rowRestored = 0;
  engine::Vec3 restoredScale{0};
  float levelScale = 0;
  int levelTime = 0;
};

RestoreRun LeaveAndComeBack(std::int64_t ageSeconds, bool zeroStamp = false, bool otherLevel = false) {
  testing_support::WorldOptions options = testing_support::BoardWorldOptions();
  options.clockFollowsFrames = false;
  CourseGame game(options);
  RestoreRun run;
  EXPECT_TRUE(game.OpenLevel(5));
  GamePlaySceneController& course = *game.Course();
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  EXPECT_TRUE(player.TapItem(player.FirstReachableItem()));
  game.StepScaled(1.0);
  run.countdownSaved = course.CountdownSeconds;
  run.itemsSaved = game.Board()->GetInstantiatedPairMatchItemList().size();
  run.rowSaved = game.Board()->GetHoldingMatchTiles().size();
  game.world.Focus(false);
  game.world.Focus(true);
  SaveProgressController& save = *game.Registry().SaveProgressController;
  EXPECT_TRUE(save.IsProgressDataExistInLocal());
  const std::optional<Progress> saved = save.LoadProgressDataFromLocal();
  EXPECT_TRUE(saved.has_value());
  if (!saved) return run;
  EXPECT_EQ(saved->RemainingSeconds, run.countdownSaved);

  if (zeroStamp) {
    Progress unstamped = *saved;
    unstamped.SaveTimestamp = 0;
    save.SaveProgressDataToLocal(unstamped);
  }
  game.world.SetUtcSeconds(saved->SaveTimestamp + ageSeconds);
  const int ufoFlights = game.LogCount("CrownRushUfoController: StartUseCrownRushUfo");
  EXPECT_TRUE(game.OpenLevel(otherLevel ? 6 : 0));
  run.ufoFlightsAfterReturn = game.LogCount("CrownRushUfoController: StartUseCrownRushUfo") - ufoFlights;
  GamePlaySceneController& again = *game.Course();
  run.restored = again.IsLevelRestored();
  run.fileLeft = save.IsProgressDataExistInLocal();
  run.countdownRestored = again.CountdownSeconds;
  run.itemsRestored = game.Board()->GetInstantiatedPairMatchItemList().size();
  run.rowRestored = game.Board()->GetHoldingMatchTiles().size();
  const auto pile = ScriptedPlayer(game.world, *game.Board()).PileItems();
  if (!pile.empty()) run.restoredScale = pile.front()->GetTransform()->GetLocalScale();
  run.levelScale = again.GetSceneReferences()._levelController->CurrentLevel->itemScale.x;
  run.levelTime = again.GetSceneReferences()._levelController->CurrentLevel->levelTime;
  return run;
}

TEST(GamePlaySceneControllerTest, TheSnapshotOfAFocusLossIsRestoredUpToAnHourLaterAndNotAfter) {
  const RestoreRun inTime = LeaveAndComeBack(3600);
  EXPECT_TRUE(inTime.restored);
  EXPECT_EQ(inTime.countdownRestored, inTime.countdownSaved);
  EXPECT_EQ(inTime.itemsRestored, inTime.itemsSaved);
  EXPECT_EQ(inTime.rowRestored, inTime.rowSaved);
  EXPECT_EQ(inTime.rowRestored, 1u);
  EXPECT_TRUE(inTime.fileLeft) << "a restored snapshot stays until the level ends";
  EXPECT_EQ(inTime.ufoFlightsAfterReturn, 0) << "a restored level starts without the UFO and the boosts";
  // The items come back at the level's own item size.
  EXPECT_NE(inTime.levelScale, 1.25f);
  EXPECT_NEAR(inTime.restoredScale.x, inTime.levelScale, 1e-4f);

  const RestoreRun late = LeaveAndComeBack(3601);
  EXPECT_FALSE(late.restored);
  EXPECT_FALSE(late.fileLeft);
  EXPECT_EQ(late.rowRestored, 0u);
  EXPECT_EQ(late.countdownRestored, late.levelTime) << "level 5 anew";
  EXPECT_EQ(late.ufoFlightsAfterReturn, 1);

  // A snapshot without its stamp is restored whatever its age; one of another level is dropped.
  const RestoreRun unstamped = LeaveAndComeBack(30 * 24 * 3600, true);
  EXPECT_TRUE(unstamped.restored);
  const RestoreRun elsewhere = LeaveAndComeBack(10, false, true);
  EXPECT_FALSE(elsewhere.restored);
  EXPECT_FALSE(elsewhere.fileLeft);
}

// The stored profile as the disk has it now, read past the engine (which would wait for the
// writer first).
std::optional<User> StoredUserOnDisk(CourseGame& game) {
  std::ifstream in(game.world.DataDir() / "current_user", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ParseUser(text.str());
}

// A level's end holds its saves back while its popups are up; a focus loss, after which the game
// may be ended at any time, puts them on disk before the game goes on.
TEST(GamePlaySceneControllerTest, AFocusLossAtALevelsEndPutsItsHeldSavesOnDisk) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(17));
  game.User().SetWinSequence(4);
  game.world.Step(2);
  // The stored streak as the disk has it now.
  auto onDisk = [&] {
    const std::optional<User> user = StoredUserOnDisk(game);
    return user ? user->WinSequence : -1;
  };
  ASSERT_EQ(onDisk(), 4);
  ASSERT_TRUE(game.LoseByTimeOver());
  game.world.Step(10);
  ASSERT_EQ(game.User().GetWinSequence(), 3) << "a loss from level 17 lowers the streak";
  EXPECT_TRUE(engine::DiskWriter::Instance().Held());
  EXPECT_EQ(onDisk(), 4) << "held while the level's end is not over";
  game.world.Focus(false);
  EXPECT_EQ(onDisk(), 3);
  game.world.Focus(true);
}

// A won level is on disk before the win is shown (a kill while the result popups are up keeps
// it), though the level's end holds its other saves back.
TEST(GamePlaySceneControllerTest, AWonLevelIsOnDiskBeforeTheWinIsShown) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(17));
  game.User().SetWinSequence(4);
  game.world.Step(2);
  auto onDisk = [&] { return StoredUserOnDisk(game); };
  ASSERT_EQ(onDisk()->Level, 17);
  game.StepScaled(2.5);
  ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
  ASSERT_TRUE(testing_support::PlayToTheEnd(game, player));
  EXPECT_TRUE(engine::DiskWriter::Instance().Held());
  ASSERT_NE(testing_support::StepUntilPopupShown<Popup>(game.world, 900), nullptr);
  const std::optional<User> stored = onDisk();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Level, 18);
  EXPECT_EQ(stored->WinSequence, 5);
  EXPECT_TRUE(engine::DiskWriter::Instance().Held()) << "the popups' saves still wait";
}

TEST(GamePlaySceneControllerTest, AFocusLossOutsidePlaySavesNothing) {
  CourseGame game;
  ASSERT_TRUE(game.OpenLevel(12));
  ASSERT_TRUE(game.LoseByTimeOver());
  game.world.Focus(false);
  game.world.Focus(true);
  EXPECT_FALSE(game.Registry().SaveProgressController->IsProgressDataExistInLocal());
}

TEST(GamePlaySceneControllerTest, ALevelPreparedDuringAnInterstitialStartsWhenItCloses) {
  CourseGame game;
  AdvertisementController& ads = *game.Registry().AdvertisementController;
  ads.IsInterstitialShown = true;
  EXPECT_FALSE(game.OpenLevel(12, 200));
  GamePlaySceneController& course = *game.Course();
  EXPECT_EQ(course.CurrentState, GameStates::BeforeGame);
  EXPECT_EQ(game.LogCount("CrownRushUfoController: StartUseCrownRushUfo"), 0);
  ads.IsInterstitialShown = false;
  game.world.Step(2);
  EXPECT_EQ(course.CurrentState, GameStates::InGame);
  EXPECT_EQ(game.LogCount("CrownRushUfoController: StartUseCrownRushUfo(None)"), 1);
  EXPECT_EQ(game.LogCount("PreLevelPowerUpController: StartUsePreLevelPowerUps"), 1);
}

// ---------------------------------------------------------------------------------------------
// Level records

TEST(GamePlaySceneControllerTest, ALevelWithoutItsRecordIsPlayedWithTheNearestRecord) {
  CourseGame game;
  LevelsDTO levels;
  levels.version = 1;
  std::string file = engine::Resources::LoadText("Levels/Levels").value_or("");
  auto parsed = LevelData::Parse(file);
  ASSERT_TRUE(parsed);
  for (const LevelDTO& level : parsed->levels) {
    if (level.levelId != 12) levels.levels.push_back(level);
  }
  engine::Preferences::SetString("Levels", engine::ToJson(levels));
  ASSERT_TRUE(game.OpenLevel(12));
  EXPECT_EQ(game.Course()->GetSceneReferences()._levelController->CurrentLevel->levelId, 11);
  EXPECT_TRUE(game.world.HasLog("no level data for level 12; level 11 is loaded instead"));
  // The nearest record's board is generated and played: its countdown runs.
  EXPECT_FALSE(game.Board()->GetInstantiatedPairMatchItemList().empty());
  EXPECT_EQ(game.Course()->GetCalculatedLevelTime(),
            game.Course()->GetSceneReferences()._levelController->CurrentLevel->levelTime);
}

TEST(GamePlaySceneControllerTest, TheRowHasTheTileCountTheConfigurationChooses) {
  // The remote configuration's tile-count status: 1 plays with five tiles, 2 with six, any other
  // value with the row of seven; only the chosen row is shown.
  for (const auto& [status, tiles] : {std::pair{0, 7u}, std::pair{1, 5u}, std::pair{2, 6u}, std::pair{3, 7u}}) {
    SCOPED_TRACE("status " + std::to_string(status));
    CourseGame game;
    game.Registry().ConfigController->MatchPointTileCountABStatus = status;
    ASSERT_TRUE(game.OpenLevel(12));
    PairMatchController& board = *game.Board();
    EXPECT_EQ(board.GetAllMatchTiles().size(), tiles);
    const auto& refs = board.GetSceneReferences();
    for (const MatchPoint* row : {refs._matchPoint.Get(), refs._matchPoint5.Get(), refs._matchPoint6.Get()}) {
      EXPECT_EQ(row->GetGameObject()->ActiveSelf(), row == board.GetCurrentMatchPoint());
    }
    // A tap fills the chosen row's first tile.
    ScriptedPlayer player(game.world, *game.Board(), testing_support::QuickPlay());
    game.StepScaled(1.5);
    ASSERT_TRUE(player.TapItem(player.FirstReachableItem()));
    EXPECT_EQ(board.GetHoldingMatchTiles().size(), 1u);
    EXPECT_EQ(board.GetHoldingMatchTiles().front()->MatchTileId, 1);
  }
}

TEST(GamePlaySceneControllerTest, ALevelFileWithoutAnyPlayableLevelLeavesTheLevelUnpreparedAndLogged) {
  CourseGame game;
  engine::Preferences::SetString("Levels", "{\"version\":1,\"levels\":[]}");
  EXPECT_FALSE(game.OpenLevel(12, 120));
  ASSERT_NE(game.Course(), nullptr);
  EXPECT_EQ(game.Course()->CurrentState, GameStates::BeforeGame);
  EXPECT_TRUE(game.world.HasLog("the level cannot be played"));
  EXPECT_TRUE(game.Board()->GetInstantiatedPairMatchItemList().empty());
}

}  // namespace
}  // namespace orvane
