// The solo tournament's menu bar through the shipped start-up into the menu against the fake
// backend: its three faces, the countdown to "Finished", the stars of the last level, the tap with
// the nickname popup first once per run, and the claimed gold's fly-in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuSceneController.h"
#include "game/menu/NicknamePopup.h"
#include "game/profile/UserController.h"
#include "game/rankings/TournamentBarUI.h"
#include "game/rankings/TournamentController.h"
#include "game/rankings/TournamentPopup.h"
#include "game/rewards/QuestController.h"
#include "game/rewards/RewardPopupTemplates.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::ShippedGameWorld;

// A test's own started game. The constructor removes the popups start-up left, so that the bar can
// be tapped, and the raw pointers are read from the registry of w.
class BarGame {
 public:
  BarGame() {
    tournament = w.registry->TournamentController.Get();
    time = w.registry->TimeController.Get();
    popups = w.registry->PopupController.Get();
    // The queue is emptied first, so that no waiting popup is left to follow the one closed next.
    popups->ClearPopupQueue();
    popups->CloseActivePopupImmediate(nullptr);
    w.world.Step(2);
  }

  MenuSceneController& Menu() { return *engine::Engine::Instance().FindObjectOfType<MenuSceneController>(); }
  // The bar is looked up on every call instead of being kept, and nothing is checked for null, so
  // this works only while the menu scene is loaded.
  TournamentBarUI& Bar() {
    engine::GameObject* slot = Menu().GetSceneReferences()._tournamentBarUI.Get();
    return *slot->GetComponent<TournamentBarUI>();
  }
  const TournamentBarUI::SceneReferences& Refs() { return Bar().GetSceneReferences(); }
  // The menu shows the bar again, as after a level.
  void Reenable() {
    // Switching off and on runs OnDisable and then OnEnable, where the bar picks its face. A test
    // therefore sets up the tournament first and calls this afterwards.
    Bar().GetGameObject()->SetActive(false);
    Bar().GetGameObject()->SetActive(true);
  }
  void JoinEndingIn(int seconds) {
    // The end is relative to the server clock that the countdown also uses: 600 ends in ten
    // minutes, -5 ended five seconds ago. Both ids are filled, so the player counts as joined in
    // either case.
    tournament->JoinTournament(TournamentDataDTO("solo-1", "g-1", 0, time->GetServerUTCTimestamp() + seconds));
  }
  bool ActiveFace() { return Refs()._activeStateRectTransform->GetGameObject()->ActiveSelf(); }
  bool InactiveFace() { return Refs()._inactiveStateRectTransform->GetGameObject()->ActiveSelf(); }
  bool Warning() { return Refs()._tournamentWarning->ActiveSelf(); }
  std::string Caption() { return Refs()._inactiveStateText->GetText(); }
  std::string Timer() { return Refs()._activeStateText->GetText(); }
  void TapBar() {
    testing_support::Tap(w.world, engine::RectLayout::GetScreenCenter(Bar().GetGameObject()->GetRectTransform()));
  }
  // Counts the lines since start-up that contain the text, so the totals add up over a test: 0
  // before the first opening, then 1, then 2.
  int SupportLines(const std::string& part) {
    int n = 0;
    for (const std::string& l : w.supportLines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  ShippedGameWorld w;
  TournamentController* tournament = nullptr;
  TimeController* time = nullptr;
  PopupController* popups = nullptr;
};

// Walks one bar through not joined, already ended and running, then lets the running countdown
// reach its end.
TEST(TournamentBarUITest, TheFacesFollowTheTournamentAndTheCountdownEndsOnFinished) {
  BarGame game;
  ASSERT_TRUE(game.Bar().GetGameObject()->ActiveInHierarchy()) << "the bar stands in the menu's left column";
  game.w.user->SetDefaultTournamentData();
  game.Reenable();
  EXPECT_FALSE(game.ActiveFace());
  EXPECT_TRUE(game.InactiveFace());
  EXPECT_EQ(game.Caption(), "Join");
  EXPECT_TRUE(game.Warning());
  EXPECT_FALSE(game.Refs()._lockedStateRectTransform->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(game.Refs()._tournamentRankUp->ActiveSelf());

  // The remaining time is max(0, -5) = 0 while the ids are still set, which makes the tournament
  // finished and not unjoined.
  game.JoinEndingIn(-5);
  game.Reenable();
  EXPECT_EQ(game.Caption(), "Finished");
  EXPECT_TRUE(game.InactiveFace());
  EXPECT_TRUE(game.Warning());

  game.JoinEndingIn(3);
  // The ended face left the badge on. It is switched off by hand so that the check below can tell
  // whether the running face touches it.
  game.Refs()._tournamentWarning->SetActive(false);
  game.Reenable();
  EXPECT_TRUE(game.ActiveFace());
  EXPECT_FALSE(game.InactiveFace());
  // No frame has been stepped since the bar was enabled, so the full 3 seconds must be written at
  // once and not at the first tick.
  EXPECT_EQ(game.Timer(), TimeController::GetPrettyTimeTextAlternate(3, true));
  EXPECT_TRUE(game.Bar().IsCountdownRunning());
  EXPECT_FALSE(game.Warning()) << "the running face leaves the badge alone";
  // 360 frames are six seconds, enough for the wait before the first tick plus the 3 seconds of
  // countdown.
  ASSERT_TRUE(game.w.world.StepUntil([&] { return game.Caption() == "Finished" && game.InactiveFace(); }, 60 * 6));
  EXPECT_FALSE(game.ActiveFace());
  EXPECT_TRUE(game.Warning());
  EXPECT_FALSE(game.Bar().IsCountdownRunning());
  EXPECT_EQ(game.Timer(), TimeController::GetPrettyTimeTextAlternate(0, true));
}

// The first wait is the clock's fraction at the start, later ones are a second each: shown at
// 12.3, the bar ticks at about 12.6, 13.6 and 14.6.
TEST(TournamentBarUITest, TheCountdownFirstTicksAfterTheClocksFractionThenEverySecond) {
  BarGame game;
  // The bar is shown at t = n.3 s of the unscaled clock: the first tick comes at n.6 s.
  ASSERT_TRUE(game.w.world.StepUntil(
      [] {
        const double t = engine::Time::UnscaledTime();
        const double fraction = t - std::floor(t);
        // The window is one frame wide, so about one frame in each second falls into it. A
        // fraction of 0.3 also keeps the expected wait well apart from the 0.7 s left to the whole
        // second.
        return fraction >= 0.3 && fraction < 0.3 + 1.0 / 60;
      },
      600));
  const double start = engine::Time::UnscaledTime();
  game.JoinEndingIn(600);
  game.Reenable();
  ASSERT_TRUE(game.Bar().IsCountdownRunning());
  std::vector<double> ticks;
  // A new end reaches the label only at the next tick, so the frame in which the text changes is
  // the frame of the tick. Ends of 5000, 6000 and 7000 s are about 83, 100 and 116 minutes, far
  // enough apart to differ even in a text without seconds.
  for (int i = 0; i < 3; ++i) {
    // Each tick now shows a time of its own.
    game.JoinEndingIn(5000 + 1000 * i);
    const std::string shown = game.Timer();
    ASSERT_TRUE(game.w.world.StepUntil([&] { return game.Timer() != shown; }, 200));
    ticks.push_back(engine::Time::UnscaledTime());
  }
  constexpr double kFrame = 1.0 / 60;
  // A tick can be seen only at a frame's edge, hence a tolerance of one and a half frames.
  EXPECT_NEAR(ticks[0] - start, start - std::floor(start), 1.5 * kFrame) << "first tick at about n.6 s";
  EXPECT_NEAR(ticks[1] - ticks[0], 1.0, 1.5 * kFrame);
  EXPECT_NEAR(ticks[2] - ticks[1], 1.0, 1.5 * kFrame);
}

TEST(TournamentBarUITest, TheLastLevelsStarsFlyInOnlyWhileTheTournamentRuns) {
  struct Case {
    const char* name;
    int stars;
    int endsIn;  // 0: not joined
    int flown;
  } cases[] = {{"8 stars fly 5", 8, 600, 5},
               {"3 fly 3", 3, 600, 3},
               {"0 fly none", 0, 600, 0},
               {"ended flies none", 8, -5, 0},
               {"not joined flies none", 8, 0, 0}};
  // Every row starts a new game, so no stars or pooled objects carry over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarGame game;
    // Here 0 marks a player without a tournament and is not an end at the present second.
    if (c.endsIn == 0) {
      game.w.user->SetDefaultTournamentData();
    } else {
      game.JoinEndingIn(c.endsIn);
    }
    SessionDataController& session = *game.w.registry->SessionDataController;
    // A level ends with these stars, and the menu shows the bar.
    game.w.registry->QuestController->SetSessionStarCollectVariables(c.stars);
    const int before = game.Bar().LaunchedStarCount();
    game.Reenable();
    // Checked before any frame is stepped: the amount is cleared while the bar is being enabled,
    // even when no star will fly.
    EXPECT_EQ(session.GetLastTournamentStarCollectAmount(), 0) << "the stars are used up either way";
    // Two seconds give up to five stars time to launch, land and go back to the pool.
    game.w.world.Step(120);
    EXPECT_EQ(game.Bar().LaunchedStarCount() - before, c.flown);
    EXPECT_EQ(engine::ObjectPool::Current().SpawnedCount(RewardPopupTemplates::kCollectStarItem), 0)
        << "every star is back in the pool";
    EXPECT_FALSE(game.Refs()._collectStarItemParent->ActiveSelf());
  }
}

// Closing the nickname popup must lead on to the tournament popup without a second tap.
TEST(TournamentBarUITest, ATapOffersTheNicknameOncePerRunThenOpensTheTournament) {
  BarGame game;
  game.JoinEndingIn(600);
  game.Reenable();
  // The offer depends on this: with a nickname already chosen, the tap would not bring up the
  // nickname popup.
  ASSERT_FALSE(game.w.user->IsNicknameChanged());
  game.TapBar();
  ASSERT_NE(testing_support::StepUntilPopupShown<NicknamePopup>(game.w.world), nullptr);
  EXPECT_EQ(game.SupportLines("ShowTournamentPopup"), 0);
  ASSERT_TRUE(testing_support::TapNamed(game.w.world, testing_support::ActivePopup<NicknamePopup>()->GetGameObject(),
                                        "CloseButton"));
  ASSERT_TRUE(game.w.world.StepUntil([&] { return game.SupportLines("ShowTournamentPopup") == 1; }, 300));
  auto* popup = testing_support::StepUntilPopupShown<TournamentPopup>(game.w.world);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(game.Bar().IsTournamentPopupShowing());
  ASSERT_TRUE(testing_support::TapNamed(game.w.world, popup->GetGameObject(), "CloseButton"));
  ASSERT_TRUE(game.w.world.StepUntil([&] { return !game.popups->IsPopupActive(); }, 300));
  EXPECT_FALSE(game.Bar().IsTournamentPopupShowing()) << "the popup closed again";

  // The nickname is still not chosen, since its popup was only closed, yet this tap must go
  // straight to the tournament. The nickname count therefore stays at 1 below.
  game.TapBar();
  ASSERT_TRUE(game.w.world.StepUntil([&] { return game.SupportLines("ShowTournamentPopup") == 2; }, 300));
  EXPECT_NE(testing_support::StepUntilPopupShown<TournamentPopup>(game.w.world), nullptr);
  EXPECT_EQ(game.SupportLines("ShowNicknamePopup"), 1);
}

// The controller's events and claim callback are called by hand in the order a popup would cause
// them, so no popup is opened and no claim is sent.
TEST(TournamentBarUITest, AClaimedPrizeWithGoldFliesInAtTheCloseAndALateOneAtOnce) {
  BarGame game;
  GoldBarUI& gold = *game.Menu().GetSceneReferences()._goldBarUI;
  game.JoinEndingIn(-5);
  game.Reenable();
  // The popup is open while the claim is answered: the gold bar waits for the close.
  game.tournament->OnTournamentPopupOpen.Invoke();
  game.tournament->OnTournamentRewardClaimCallback(TournamentReward(500, PowerUpDTO()));
  EXPECT_TRUE(gold.IsGoldBarFreezed());
  game.w.world.Step(30);
  EXPECT_TRUE(gold.IsGoldBarFreezed()) << "no fly-in while the popup is up";
  game.tournament->OnTournamentPopupClose.Invoke();
  // The gold bar being released marks the end of the fly-in.
  ASSERT_TRUE(game.w.world.StepUntil([&] { return !gold.IsGoldBarFreezed(); }, 600));

  // A claim answered after the popup closed flies in at once.
  game.tournament->OnTournamentRewardClaimCallback(TournamentReward(250, PowerUpDTO()));
  ASSERT_TRUE(game.w.world.StepUntil([&] { return !gold.IsGoldBarFreezed(); }, 600));

  // No gold: only the badge goes.
  game.Reenable();
  // The badge must be on before the claim, or the wait at the end would pass without showing
  // anything.
  ASSERT_TRUE(game.Warning());
  game.tournament->OnTournamentPopupOpen.Invoke();
  game.tournament->OnTournamentRewardClaimCallback(TournamentReward(0, PowerUpDTO{PowerUpTypes::Hint, 5}));
  // At this point the claim of 500 gold had already frozen the bar; a prize of hints must not.
  EXPECT_FALSE(gold.IsGoldBarFreezed());
  // The badge may take some frames to go, so its end is waited for.
  ASSERT_TRUE(game.w.world.StepUntil([&] { return !game.Warning(); }, 60));
}

}  // namespace
}  // namespace orvane
