// Whole levels played by the scripted player through the shipped game: the real start-up, the way
// into "GameplayScene" the play button takes, the level course, the HUD's buttons pressed and the
// result popups answered through the touch path or as their stand-ins close.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/ControllerManager.h"
#include "game/core/CrownRushTiers.h"
#include "game/core/GameConstants.h"
#include "game/core/Popup.h"
#include "game/core/PopupArgs.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/levels/LevelData.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"
#include "game/profile/User.h"
#include "testing/FileEventCounter.h"
#include "testing/LevelCoursePlayer.h"

namespace orvane {
namespace {

using testing_support::CourseGame;
using testing_support::LevelCoursePlayer;
using Script = LevelCoursePlayer::Script;

const std::vector<std::string> kResultPopups = {
    "ShowPiggyBankCollectPopup", "ShowStarPopup",    "ShowLevelSuccessRewardPopup",
    "ShowLevelSuccessPopup",     "ShowNoMovesPopup", "ShowLevelFailedPopup"};

std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

TEST(LevelCoursePlayerTest, TheScriptedPlayerWinsAWholeLevelWithEveryCounterOfTheWin) {
  CourseGame game;
  testing_support::EventsReportBackend events;
  UserController& user = game.User();
  user.SetUserLevel(17);
  user.SetWinSequence(4);
  user.SetUserDifficultyTier(3);
  const int livesBefore = game.Lives().GetCurrentLife();
  ASSERT_TRUE(user.GetCollectStarQuestQuest().has_value());
  const int questStars = user.GetCollectStarQuestQuest()->currentStarAmount;
  LevelCoursePlayer player(game.world, Script{});
  ASSERT_EQ(ActiveScene(), GameConstants::TOKEN_SCENE_NAME_MENU);
  ASSERT_TRUE(player.EnterLevel());
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore - 1) << "the level takes a life";
  // The way in is a player's: the menu's play button, then the pre-level popup's.
  EXPECT_EQ(game.SupportLinesContaining("ShowPreLevelPowerUpPopup"), 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "enter", "17"), 1);
  GamePlaySceneController& course = *player.Course();
  const engine::Ref<GamePlaySceneController> won(&course);
  // The popup on screen in the frame each scene change begins in: the way to the next level is the
  // pre-level popup's play button (which closes the popup as it opens the scene), once the end
  // screen has gone; not a scene opened past the popups.
  std::vector<bool> changesByThePlayButton;
  bool changing = ControllerManager::Instance()->SceneLoadingController->IsChangingScene();  // the way in fades out
  const int changeWatch = game.world.Engine().AddSystem(engine::FramePhase::Render, [&] {
    ControllerManager* registry = ControllerManager::Instance();
    const bool now = registry->SceneLoadingController->IsChangingScene();
    if (now && !changing) {
      const auto* popup = dynamic_cast<PreLevelPowerUpPopup*>(registry->PopupController->GetCurrentActivePopup());
      changesByThePlayButton.push_back(popup != nullptr && popup->IsPopupAlreadyClosed());
    }
    changing = now;
  });

  const auto attempt = player.PlayAttempt();
  ASSERT_TRUE(attempt.has_value());
  EXPECT_EQ(LevelCoursePlayer::Describe(*attempt).rfind("level 17 won stars=", 0), 0u)
      << LevelCoursePlayer::Describe(*attempt);
  ASSERT_TRUE(attempt->won);
  EXPECT_EQ(user.GetUserLevel(), 18);
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore) << "the win gives the life back";
  EXPECT_EQ(user.GetWinSequence(), 5) << "a win from level 17 raises the streak";
  const int secondsLeft = course.CountdownSeconds;
  EXPECT_EQ(user.GetUserDifficultyTier(), 3 + (secondsLeft > course.GetCalculatedLevelTime() / 2.0 ? 2 : 1));
  // The seconds of play and the seconds left add up to the level's time (within the tick).
  EXPECT_NEAR(attempt->seconds + secondsLeft, course.GetCalculatedLevelTime(), 1.0 + 1e-6);

  // The level's stars: the merges' and one per second left, handed to quests and team events once.
  ASSERT_GT(secondsLeft, 0);
  EXPECT_EQ(attempt->stars, course.GetPreviousEarnedStarCount());
  EXPECT_GE(attempt->stars, secondsLeft);
  const std::string stars = std::to_string(attempt->stars);
  EXPECT_EQ(user.GetCollectStarQuestQuest()->currentStarAmount, questStars + attempt->stars);
  EXPECT_EQ(events.StarsReported(game.world, 1), std::vector<int>{attempt->stars}) << "one events report";
  const std::vector<std::string> popups = game.PopupLines(kResultPopups);
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(popups[0], "ShowPiggyBankCollectPopup");
  EXPECT_EQ(popups[1], "ShowStarPopup");
  EXPECT_TRUE(popups[2] == "ShowLevelSuccessRewardPopup" || popups[2] == "ShowLevelSuccessPopup") << popups[2];

  // "Next": the next attempt is the next level, in a new scene, with a life taken again.
  const auto next = player.PlayAttempt();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->level, 18);
  EXPECT_FALSE(won) << "the next level comes in a new scene";
  EXPECT_TRUE(next->finished);
  game.world.Engine().RemoveSystem(changeWatch);
  ASSERT_FALSE(changesByThePlayButton.empty());
  EXPECT_TRUE(changesByThePlayButton.front()) << "the next level is opened by the pre-level popup's play button";
}

TEST(LevelCoursePlayerTest, AScriptedContinueResumesTheLevelAndARefusedOneLeadsToTheReplay) {
  CourseGame game;
  game.User().SetUserLevel(12);
  const int livesBefore = game.Lives().GetCurrentLife();
  // Too slow a player for the countdown: a tap every 40 s.
  Script script;
  script.play.secondsPerTap = 40.0;
  script.play.stuckSeconds = 1e6;
  script.continues = {LevelCoursePlayer::ContinueChoice::Take};
  LevelCoursePlayer player(game.world, script);
  const auto lost = player.PlayAttempt();
  ASSERT_TRUE(lost.has_value());
  ASSERT_TRUE(lost->finished);
  EXPECT_FALSE(lost->won);
  EXPECT_EQ(lost->failType, FailTypes::TimeOver);
  EXPECT_EQ(lost->continuesTaken, 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "revive_time", "12"), 1);
  // Time over twice: the level's time, then the seconds the continue popup grants.
  const int levelTime = player.Course()->GetCalculatedLevelTime();
  EXPECT_GT(lost->seconds, levelTime + 30.0);
  EXPECT_EQ(LevelCoursePlayer::Describe(*lost).rfind("level 12 lost fail=TimeOver stars=", 0), 0u)
      << LevelCoursePlayer::Describe(*lost);
  EXPECT_EQ(game.PopupLines(kResultPopups),
            (std::vector<std::string>{"ShowNoMovesPopup", "ShowNoMovesPopup", "ShowLevelFailedPopup"}));
  EXPECT_EQ(game.User().GetUserLevel(), 12);

  // The refused level is played again: same level, a second life taken.
  const engine::Ref<GamePlaySceneController> before(player.Course());
  ASSERT_TRUE(player.EnterLevel());
  EXPECT_FALSE(before) << "the replay opens the level anew";
  EXPECT_EQ(game.User().GetUserLevel(), 12);
  EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore - 2);
}

TEST(LevelCoursePlayerTest, TheHudsButtonsArePressedWhenTheScriptSaysAndThePauseStopsTheLevelsClock) {
  CourseGame game;
  game.User().SetUserLevel(12);
  Script script;
  using B = LevelCoursePlayer::HudButton;
  script.presses = {{3.0, B::Shuffle}, {4.0, B::Pause}, {6.0, B::Hint}};
  script.pausedSeconds = 5.0;
  script.play.hintStock = 0;  // the scripted player's own help is not counted
  script.play.shuffleStock = 0;
  LevelCoursePlayer player(game.world, script);
  ASSERT_TRUE(player.EnterLevel());
  const auto attempt = player.PlayAttempt();
  ASSERT_TRUE(attempt.has_value());
  ASSERT_TRUE(attempt->won) << LevelCoursePlayer::Describe(*attempt);
  EXPECT_EQ(attempt->pausesPressed, 1);
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowPauseGamePopup"), 1);
  EXPECT_EQ(attempt->shufflesUsed, 1);
  EXPECT_EQ(attempt->hintsUsed, 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "shuffle", "12"), 1);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "hint", "12"), 1);
  // The 5 s paused are not play: the seconds of play and those left still add up to the level's.
  GamePlaySceneController& course = *player.Course();
  EXPECT_NEAR(attempt->seconds + course.CountdownSeconds, course.GetCalculatedLevelTime(), 1.0 + 1e-6);
}

TEST(LevelCoursePlayerTest, ReplayOrHomeFromThePausePopupEndsTheAttempt) {
  for (const auto choice : {LevelCoursePlayer::PauseChoice::Replay, LevelCoursePlayer::PauseChoice::Home}) {
    const bool replay = choice == LevelCoursePlayer::PauseChoice::Replay;
    CourseGame game;
    game.User().SetUserLevel(12);
    const int livesBefore = game.Lives().GetCurrentLife();
    Script script;
    script.presses = {{2.0, LevelCoursePlayer::HudButton::Pause}};
    script.pauseChoice = choice;
    LevelCoursePlayer player(game.world, script);
    const auto left = player.PlayAttempt();
    ASSERT_TRUE(left.has_value());
    EXPECT_FALSE(left->finished);
    EXPECT_EQ(left->pausesPressed, 1);
    if (!replay) {
      EXPECT_TRUE(game.world.StepUntil([] { return ActiveScene() == GameConstants::TOKEN_SCENE_NAME_MENU; }, 600));
      EXPECT_EQ(game.Lives().GetCurrentLife(), livesBefore - 1) << "home keeps the life taken";
      continue;
    }
    // The replay prepares the level again in its scene, with another life; it is played from there.
    const engine::Ref<GamePlaySceneController> course(player.Course());
    player.SetPresses({});
    const auto again = player.PlayAttempt();
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(course) << "the same scene";
    EXPECT_EQ(again->level, 12);
    EXPECT_TRUE(again->won) << LevelCoursePlayer::Describe(*again);
    EXPECT_EQ(game.Statistics().CountCustomEvents("level", "enter", "12"), 2);
  }
}

TEST(LevelCoursePlayerTest, WithoutALifeThePlayerWaitsOnTheClockForTheRefill) {
  CourseGame game;
  game.User().SetUserLevel(3);
  game.Lives().LooseLife(game.Lives().GetCurrentLife());
  ASSERT_EQ(game.Lives().GetCurrentLife(), 0);
  const std::int64_t before = game.world.Clock().UtcNowMilliseconds();
  LevelCoursePlayer player(game.world, Script{});
  const auto attempt = player.PlayAttempt();
  ASSERT_TRUE(attempt.has_value());
  EXPECT_TRUE(attempt->won);
  const std::int64_t waited = game.world.Clock().UtcNowMilliseconds() - before;
  EXPECT_GE(waited, LifeController::kUnitFillSeconds * 1000LL);
  EXPECT_LT(waited, (LifeController::kUnitFillSeconds + 15 * 60) * 1000LL) << "one refill, not more";
}

// A level's end, won or lost, through its result popups to the scene the player chose: from the
// frame play ends to the one the level's scene is left in, the profile file and the preference
// store are each written once at most after a loss, and after a win once for the win itself (on
// disk before it is shown) and once for everything the result popups changed; the copies on disk
// hold the result.
TEST(LevelCoursePlayerTest, ALevelsEndWritesEachStoredFileOnceAndAWinOnceMore) {
  using Choice = LevelCoursePlayer::LevelEndChoice;
  struct Case {
    bool win;
    Choice choice;
  };
  for (const Case c :
       {Case{true, Choice::Next}, Case{true, Choice::Home}, Case{false, Choice::Replay}, Case{false, Choice::Home}}) {
    SCOPED_TRACE(std::string(c.win ? "won, " : "lost, ") + (c.choice == Choice::Next   ? "next"
                                                            : c.choice == Choice::Home ? "home"
                                                                                       : "replay"));
    CourseGame game;
    game.User().SetUserLevel(17);
    game.User().SetWinSequence(4);
    Script script;
    script.afterWin = c.choice;
    script.afterLoss = c.choice;
    if (!c.win) {
      // Too slow a player for the countdown; the continue is refused.
      script.play.secondsPerTap = 40.0;
      script.play.stuckSeconds = 1e6;
    }
    LevelCoursePlayer player(game.world, script);
    ASSERT_TRUE(player.EnterLevel());
    const engine::Ref<GamePlaySceneController> course(player.Course());
    testing_support::FileEventCounter files(game.world.DataDir());
    ASSERT_TRUE(files.Watching());
    // The count runs from the frame play ends in (every save before it is on disk by then) to the
    // frame after the one the level's scene was left in.
    std::optional<std::pair<int, int>> written;
    const int counting = game.world.Engine().AddSystem(
        engine::FramePhase::Input,
        [&] {
          if (course && course->CurrentState == GameStates::InGame) files.Reset();
          if (!course && !written) written.emplace(files.Writes("current_user"), files.Writes("preferences.json"));
        },
        INT_MIN);
    const auto attempt = player.PlayAttempt();
    ASSERT_TRUE(attempt.has_value());
    ASSERT_TRUE(attempt->finished);
    ASSERT_EQ(attempt->won, c.win) << LevelCoursePlayer::Describe(*attempt);
    // Next and replay go through the pre-level popup into the level's scene opened anew.
    if (c.choice == Choice::Home) {
      EXPECT_TRUE(game.world.StepUntil([] { return ActiveScene() == GameConstants::TOKEN_SCENE_NAME_MENU; }, 600));
    } else {
      EXPECT_TRUE(player.EnterLevel());
    }
    EXPECT_TRUE(game.world.StepUntil([&] { return written.has_value(); }, 600)) << "the level's scene is left";
    game.world.Engine().RemoveSystem(counting);
    ASSERT_TRUE(written.has_value());
    const int writes = c.win ? 2 : 1;
    EXPECT_EQ(written->first, writes) << "current_user";
    EXPECT_LE(written->second, writes) << "preferences.json";

    // What the files hold is the level's result.
    const int level = game.User().GetUserLevel();
    EXPECT_EQ(level, c.win ? 18 : 17);
    const std::optional<std::string> stored = engine::ReadWholeFile(game.world.DataDir() / "current_user");
    ASSERT_TRUE(stored.has_value());
    const std::optional<User> user = ParseUser(*stored);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->WinSequence, c.win ? 5 : 3);
  }
}

// A popup on screen, as the popups of the level's end will be, is answered by a press on its
// button through the touch path: the first of the wanted names it offers and can take.
TEST(LevelCoursePlayerTest, APopupOnScreenIsAnsweredByAPressOnItsButton) {
  CourseGame game;
  static std::vector<std::string> clicks;
  clicks.clear();
  engine::Resources::RegisterPrefab(
      "Popups/CoursePlayerTestPopup",
      [](engine::GameObject& root) {
        root.AddComponent<engine::CanvasGroup>();
        root.AddComponent<Popup>();
        root.GetRectTransform()->SetSizeDelta({900, 1200});
        auto button = [&root](const std::string& name, engine::Vec2 position, bool usable) {
          engine::RectTransform* rect = UiBuilder::Rect(name, root.GetTransform(), {0.5f, 0.5f}, position, {300, 150});
          rect->GetGameObject()->AddComponent<engine::Image>()->SetRaycastTarget(true);
          auto* control = rect->GetGameObject()->AddComponent<engine::Button>();
          control->SetInteractable(usable);
          control->OnClick().Subscribe([name] { clicks.push_back(name); });
        };
        // Below the middle of the screen, where the information text shows.
        button("ReplayButton", {0, -250}, false);
        button("NextButton", {0, -450}, true);
        button("HomeButton", {0, -650}, true);
      },
      true);
  LevelCoursePlayer player(game.world, Script{});
  EXPECT_FALSE(player.PressPopupButton({"NextButton"})) << "no popup on screen";
  auto args = std::make_shared<PopupArgs>();
  args->PopupPrefab = "Popups/CoursePlayerTestPopup";
  game.Popups().AddPopupToQueue(args);
  game.world.StepSeconds(0.5);  // the show
  ASSERT_NE(game.Popups().GetCurrentActivePopup(), nullptr);
  EXPECT_FALSE(player.PressPopupButton({"VideoButton"}));
  EXPECT_TRUE(player.PressPopupButton({"VideoButton", "ReplayButton", "NextButton", "HomeButton"}));
  EXPECT_EQ(clicks, std::vector<std::string>{"NextButton"}) << "not the unusable one, and only one";
}

// A level whose board has no triple left when play starts is won as play starts: here the UFO
// of UFO Rush lifts the one triple a board of three cells holds (a record with no room for a
// triple at all is refused when the level file is read). The course player, as --autoplay runs
// it, takes that level as entered and won, in the frame it starts.
TEST(LevelCoursePlayerTest, ALevelStartingWithoutATripleIsWonAtOnce) {
  CourseGame game;
  auto parsed = LevelData::Parse(engine::Resources::LoadText("Levels/Levels").value_or(""));
  ASSERT_TRUE(parsed);
  for (LevelDTO& level : parsed->levels) {
    if (level.levelId == 12) {
      level.rowCount = 1;
      level.columnCount = 3;
    }
  }
  engine::Preferences::SetString("Levels", engine::ToJson(*parsed));
  game.User().SetUserLevel(12);
  game.User().SetCrownRushTier(CrownRushTiers::Tier1);
  game.Registry().SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
  ASSERT_TRUE(game.world.StepUntil(
      [&] { return game.Course() != nullptr && game.Course()->CurrentState == GameStates::AfterGame; }, 900));
  EXPECT_TRUE(game.Board()->GetInstantiatedPairMatchItemList().empty());
  EXPECT_EQ(game.User().GetUserLevel(), 13) << "won";

  // The same level entered by the course player from the menu's play button.
  game.User().SetUserLevel(12);
  game.User().SetCrownRushTier(CrownRushTiers::Tier1);
  game.WaitForSceneChange();
  ASSERT_TRUE(game.OpenMenuAgain());
  Script script;
  script.afterWin = LevelCoursePlayer::LevelEndChoice::Home;
  LevelCoursePlayer player(game.world, script);
  const auto attempt = player.PlayAttempt();
  ASSERT_TRUE(attempt.has_value()) << "a level won as it starts is entered all the same";
  EXPECT_TRUE(attempt->finished);
  EXPECT_TRUE(attempt->won);
  EXPECT_EQ(attempt->level, 12);
  EXPECT_EQ(LevelCoursePlayer::Describe(*attempt).rfind("level 12 won stars=", 0), 0u)
      << LevelCoursePlayer::Describe(*attempt);
  EXPECT_EQ(game.User().GetUserLevel(), 13);
  EXPECT_EQ(game.SupportLinesContaining("ShowPreLevelPowerUpPopup"), 1) << "through the menu and the pre-level popup";
}

}  // namespace
}  // namespace orvane
