/*
 * Plays the result popup inside a running game world and checks what it reports, shows and opens
 * next. ShowFailed and ShowSuccess bring up the two kinds through the popup controller, so the
 * tests pass through the same opening path as the game. Recording templates take the place of
 * follow-up popups where a test needs to read the args they were given. Results are then read from
 * the statistics journal, the support lines and the list of scene changes, which SetUp empties
 * before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopupArgs.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/monetisation/SubscriptionAdvancedOfferPopup.h"
#include "game/menu/LifePopup.h"
#include "game/menu/LifePopupArgs.h"
#include "game/monetisation/SubscriptionOfferPopupArgs.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;
using testing_support::RecordingPopup;
using Kind = LevelEndPopup::LevelEndPopupType;

namespace {

class LevelEndPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a world
    // that did not start.
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(game.OpenScene("GameplayScene"));
    // Both pre-level templates are replaced, so the tests hold whichever of the two the controller
    // opens.
    testing_support::UseRecordingTemplate(game.Popups()._preLevelPowerUpPopup, "Popups/TestPreLevelPopup");
    testing_support::UseRecordingTemplate(game.Popups()._preLevelPowerUpPopupAB, "Popups/TestPreLevelPopupAB");
    // Emptied after the scene has been opened, so later counts and checks for an empty list see
    // what the test itself caused.
    game.supportLines.clear();
    game.sceneChanges.clear();
    game.Statistics().ClearJournal();
  }

  // The level-failed popup after a refused continue, on screen and grown in.
  // From level 5 the starter offer comes first; it is closed by its close button.
  LevelEndPopup* ShowFailed() {
    game.Popups().ShowLevelFailedPopup(
        std::make_shared<LevelResultPopupArgs>(0, Kind::LevelFail, nullptr, nullptr, nullptr));
    // EXPECT is used because the ASSERT macros need a function that returns void. The result can
    // be null, which callers check themselves.
    if (game.User().GetUserLevel() > 4) {
      EXPECT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
    }
    return game.StepUntilShown<LevelEndPopup>();
  }
  // The level-success popup after a win of `wonLevel` (the player is one level further).
  LevelEndPopup* ShowSuccess(int wonLevel) {
    // The popup subtracts one from the player's level when it reports. For wonLevel 6 the player
    // is set to 7, and the journal shows 6.
    game.User().SetUserLevel(wonLevel + 1);
    game.Popups().ShowLevelSuccessPopup(
        std::make_shared<LevelResultPopupArgs>(wonLevel, Kind::LevelSuccess, nullptr, nullptr, nullptr));
    return game.StepUntilShown<LevelEndPopup>();
  }
  std::shared_ptr<PreLevelPowerUpPopupArgs> LastPreLevelRecord() {
    // Goes from the newest record to the oldest and skips args of other popups, so the result is
    // the latest pre-level request, or null if there was none.
    for (auto it = RecordingPopup::Records().rbegin(); it != RecordingPopup::Records().rend(); ++it) {
      if (auto record = std::dynamic_pointer_cast<PreLevelPowerUpPopupArgs>(*it)) return record;
    }
    return nullptr;
  }

  GameWorld game;
};

TEST_F(LevelEndPopupTest, TheFailedPopupReportsTheFailureAsksForTheInterstitialAndReplaysThroughThePreLevelPopup) {
  game.User().SetUserLevel(7);
  // The counter is read before the popup opens and compared as a difference, so earlier openings
  // do not matter.
  const int interstitials = GameWorld::AdOpens(LevelEndPopup::kFailAdType);
  LevelEndPopup* popup = ShowFailed();
  ASSERT_NE(popup, nullptr);
  // The args carried level 0, so the 7 in this line can only come from the player's level.
  EXPECT_EQ(game.Statistics().JournalLines(), (std::vector<std::string>{"level_failed 7 score="}));
  EXPECT_EQ(GameWorld::AdOpens(LevelEndPopup::kFailAdType), interstitials + 1);
  EXPECT_TRUE(GameWorld::IsNativeAdShown());
  // The missing next button is what makes ArrangePopup take the failure branch.
  EXPECT_EQ(GameWorld::Find(popup->GetGameObject(), "NextButton"), nullptr);

  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "fail_restart", "7"), 1);
  // The ad is already gone here, before the pre-level popup has been waited for, because the
  // handler closes it right after asking the popup to close.
  EXPECT_FALSE(GameWorld::IsNativeAdShown());
  auto* preLevel = game.StepUntilShown<RecordingPopup>();
  ASSERT_NE(preLevel, nullptr);
  auto record = LastPreLevelRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Level, 7);
  EXPECT_FALSE(record->ShowCloseButton);
  EXPECT_EQ(record->ShowPreLevelPowerUpLocation, ShowPreLevelPowerUpLocations::InGame);
  EXPECT_FALSE(record->OnPopupClose);
  // Its play button reloads the gameplay scene.
  ASSERT_TRUE(record->OnPlayButtonClicked);
  record->OnPlayButtonClicked();
  ASSERT_TRUE(game.StepUntilSceneChangeTo("GameplayScene"));
  EXPECT_EQ(game.sceneChanges.back(), "GameplayScene");
}

TEST_F(LevelEndPopupTest, ReplayWithoutALifeOpensTheLivesPopupAndTheMenuWhenLivesStayEmpty) {
  game.User().SetUserLevel(7);
  // The time of full lives lies 5 * 1800 + 100 = 9100 ahead of now, which leaves the player with
  // no life at this point.
  game.User().SetFullLifeTimestamp(game.Now() + 5 * 1800 + 100);
  LevelEndPopup* popup = ShowFailed();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  // Without lives the starter offer comes first, then the lives popup; closed with lives still
  // empty, the menu opens.
  ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  LifePopup* lives = game.StepUntilShown<LifePopup>();
  ASSERT_NE(lives, nullptr);
  game.world.StepSeconds(0.3);
  ASSERT_TRUE(game.Tap(lives, "CloseButton"));
  ASSERT_TRUE(game.StepUntilSceneChangeTo("MenuScene"));
  // One lives popup and no pre-level popup show that the second life check, made when the lives
  // popup closed, chose the menu.
  EXPECT_EQ(game.CountSupportLines("ShowLifePopup"), 1);
  EXPECT_EQ(game.CountSupportLines("ShowPreLevelPowerUpPopup"), 0);
  // The menu is not left behind the dim overlay once its own automatic offer is closed.
  ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }, 120));
  EXPECT_FALSE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
}

TEST_F(LevelEndPopupTest, ReplayWithoutALifeGoesOnToThePreLevelPopupWhenTheLivesPopupGaveOne) {
  // A recording template lets the test read the args of the lives popup and close it directly.
  testing_support::UseRecordingTemplate(game.Popups()._lifePopup, "Popups/TestLifePopup");
  game.User().SetUserLevel(7);
  game.User().SetFullLifeTimestamp(game.Now() + 5 * 1800 + 100);
  LevelEndPopup* popup = ShowFailed();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "ReplayButton"));
  ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
  auto* lives = game.StepUntilShown<RecordingPopup>();
  ASSERT_NE(lives, nullptr);
  auto record = std::dynamic_pointer_cast<LifePopupArgs>(lives->Args());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->ShowLifePopupLocation, ShowLifePopupLocations::EndGame);
  // The player gets a life in the lives popup, then closes it.
  game.User().SetFullLifeTimestamp(game.Now());
  lives->OnCloseButtonClicked();
  // The lives popup is a RecordingPopup too, so waiting for that type could not tell the two
  // apart. LastPreLevelRecord ignores LifePopupArgs and answers once the pre-level popup has been
  // opened.
  ASSERT_TRUE(game.world.StepUntil([&] { return LastPreLevelRecord() != nullptr; }, 120));
  EXPECT_TRUE(game.sceneChanges.empty());
}

TEST_F(LevelEndPopupTest, HomeReportsTheExitAndOpensTheMenu) {
  // Level 3 is below the level at which ShowFailed has a starter offer to close.
  game.User().SetUserLevel(3);
  LevelEndPopup* popup = ShowFailed();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "HomeButton"));
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "fail_exit", "3"), 1);
  ASSERT_TRUE(game.StepUntilSceneChangeTo("MenuScene"));
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

TEST_F(LevelEndPopupTest, TheSuccessPopupReportsTheWonLevelAndFollowsTheReturnToMenuRule) {
  struct Case {
    int wonLevel;
    bool toMenu;
  };
  // The wins expected to lead to the menu bring the player to levels 5, 10 and 15. Wins of 5 and
  // 13 bring the player to 6 and 14 and do not.
  for (Case c : {Case{4, true}, Case{5, false}, Case{9, true}, Case{13, false}, Case{14, true}}) {
    SCOPED_TRACE(c.wonLevel);
    // The journal is compared as a whole below, so lines from the previous round would make it
    // fail.
    game.Statistics().ClearJournal();
    LevelEndPopup* popup = ShowSuccess(c.wonLevel);
    ASSERT_NE(popup, nullptr);
    const std::string won = std::to_string(c.wonLevel);
    EXPECT_EQ(game.Statistics().JournalLines(),
              (std::vector<std::string>{"custom level success=" + won, "level_finished " + won + " score="}));
    auto* clear = GameWorld::FindComponent<engine::Text>(popup, "LevelClearText");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->GetText(), "关卡" + won + "\n\n通关");
    engine::GameObject* home = GameWorld::Find(popup->GetGameObject(), "HomeButton");
    engine::GameObject* next = GameWorld::Find(popup->GetGameObject(), "NextButton");
    EXPECT_EQ(home->ActiveSelf(), !c.toMenu);
    if (c.toMenu) {
      EXPECT_EQ(next->GetRectTransform()->GetAnchoredPosition(), engine::Vec2(0, 400));
    }
    // Closes this round's popup so that the next StepUntilShown does not find it again.
    game.Popups().CloseActivePopupImmediate(nullptr);
  }

  // Level 4 won: next opens the menu; level 5 won: the pre-level popup.
  LevelEndPopup* popup = ShowSuccess(5);
  ASSERT_TRUE(game.Tap(popup, "NextButton"));
  ASSERT_NE(game.StepUntilShown<RecordingPopup>(), nullptr);
  ASSERT_NE(LastPreLevelRecord(), nullptr);
  // The pre-level popup is for the level to be played, one above the level just won.
  EXPECT_EQ(LastPreLevelRecord()->Level, 6);
  game.Popups().CloseActivePopupImmediate(nullptr);
  popup = ShowSuccess(4);
  ASSERT_TRUE(game.Tap(popup, "NextButton"));
  ASSERT_TRUE(game.StepUntilSceneChangeTo("MenuScene"));
}

TEST_F(LevelEndPopupTest, AChestWaitingInTheMenuLeadsThereAfterAnyWin) {
  // Must be set before the popup is shown, because ArrangePopup already uses the answer to hide
  // the home button. A win of level 6 would not lead to the menu by its number, so the flag alone
  // explains the result.
  game.Session().ShouldReturnMainMenuForChest = true;
  LevelEndPopup* popup = ShowSuccess(6);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(GameWorld::Find(popup->GetGameObject(), "HomeButton")->ActiveSelf());
  ASSERT_TRUE(game.Tap(popup, "NextButton"));
  ASSERT_TRUE(game.StepUntilSceneChangeTo("MenuScene"));
}

TEST_F(LevelEndPopupTest, ADoubleTapOnNextQueuesOnePreLevelPopup) {
  LevelEndPopup* popup = ShowSuccess(5);
  ASSERT_NE(popup, nullptr);
  engine::GameObject* next = GameWorld::Find(popup->GetGameObject(), "NextButton");
  // The point is worked out once, before the first tap, so the second tap lands in the same place
  // whatever has become of the button.
  const engine::Vec2 point = engine::RectLayout::GetScreenCenter(next->GetRectTransform());
  testing_support::Tap(game.world, point);
  testing_support::Tap(game.world, point);
  game.world.StepSeconds(1.0);
  // The second tap must be stopped by the IsPopupAlreadyClosed guard. Without it GoToNextLevel
  // would be called twice.
  EXPECT_EQ(game.CountSupportLines("ShowPreLevelPowerUpPopup"), 1);
  EXPECT_EQ(RecordingPopup::Records().size(), 1u);
}

TEST_F(LevelEndPopupTest, TheBackKeyLeavesTheResultPopupOpen) {
  LevelEndPopup* popup = ShowFailed();
  ASSERT_NE(popup, nullptr);
  engine::Input::PressKey(engine::KeyCode::Escape);
  // One step runs while the key is down, so that the world gets to see the press.
  game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  game.world.StepSeconds(0.5);
  // Comparing pointers shows that the same popup stayed open, not that a new one took its place.
  EXPECT_EQ(game.Active<LevelEndPopup>(), popup);
}

TEST_F(LevelEndPopupTest, TheUfoRushBarClimbsOrDrainsToTheStoredTier) {
  struct Case {
    Kind kind;
    CrownRushTiers played;
    CrownRushTiers stored;
    std::string startText;
    std::string endText;
    int endPicture;
  };
  // The bar starts at the tier the level was played with and ends at the stored one. The first
  // case drains from 2/3 to 0/3, the second climbs from 1/3 to 2/3, and the third stays at 3/3.
  for (const Case& c : {Case{Kind::LevelFail, CrownRushTiers::Tier2, CrownRushTiers::None, "2/3", "0/3", 0},
                        Case{Kind::LevelSuccess, CrownRushTiers::Tier1, CrownRushTiers::Tier2, "1/3", "2/3", 2},
                        Case{Kind::LevelSuccess, CrownRushTiers::Tier3, CrownRushTiers::Tier3, "3/3", "3/3", 3}}) {
    SCOPED_TRACE(c.endText);
    // Each round leaves its popup open, so the next one begins by closing it.
    game.Popups().CloseActivePopupImmediate(nullptr);
    // Level 8 fits both kinds: the success case reports 8 - 1 = 7, and the failure is above level
    // 4, so a starter offer has to be closed first.
    game.User().SetUserLevel(8);
    game.Session().CurrentCrownRushTier = c.played;
    game.User().SetCrownRushTier(c.stored);
    if (c.kind == Kind::LevelFail) {
      game.Popups().ShowLevelFailedPopup(std::make_shared<LevelResultPopupArgs>(0, c.kind, nullptr, nullptr, nullptr));
      ASSERT_TRUE(testing_support::CloseOfferPopupByTouch(game.world));
    } else {
      game.Popups().ShowLevelSuccessPopup(std::make_shared<LevelResultPopupArgs>(7, c.kind, nullptr, nullptr, nullptr));
    }
    // The bar appears when the popup has grown in (0.25 s), at the tier the level was played with.
    ASSERT_TRUE(game.world.StepUntil([&] { return game.Active<LevelEndPopup>() != nullptr; }, 60));
    LevelEndPopup* popup = game.Active<LevelEndPopup>();
    engine::GameObject* panel = GameWorld::Find(popup->GetGameObject(), "CrownRushPanel");
    auto* text = GameWorld::FindComponent<engine::Text>(popup, "CrownRushTierText");
    auto* fill = GameWorld::FindComponent<engine::Image>(popup, "CrownRushFill");
    // Waiting stops as soon as the panel is active, so the starting text is read before the bar
    // has had two seconds to move.
    ASSERT_TRUE(game.world.StepUntil([&] { return panel->ActiveSelf(); }, 60));
    EXPECT_EQ(text->GetText(), c.startText);
    game.world.StepSeconds(2.0);
    EXPECT_EQ(text->GetText(), c.endText);
    EXPECT_NEAR(fill->GetFillAmount(), static_cast<float>(c.stored) / 3.0f, 1e-4f);
    const float panelY = c.kind == Kind::LevelSuccess ? 335.0f : 295.0f;
    EXPECT_NEAR(panel->GetRectTransform()->GetAnchoredPosition().y, panelY, 1e-3f);
    // Goes through the four tier pictures to make sure that the expected one is on and the other
    // three are off.
    for (int tier = 0; tier < 4; ++tier) {
      EXPECT_EQ(GameWorld::Find(popup->GetGameObject(), "CrownRushTier" + std::to_string(tier))->ActiveSelf(),
                tier == c.endPicture)
          << tier;
    }
  }
}

TEST_F(LevelEndPopupTest, RemoveAdsOpensTheSubscriptionOfferAndThenTheSamePopupAgain) {
  testing_support::UseRecordingTemplate(game.Popups()._subscriptionAdvancedOfferPopup, "Popups/TestSubscriptionOffer");
  LevelEndPopup* popup = ShowSuccess(6);
  ASSERT_NE(popup, nullptr);
  popup->OnRemoveAdsButtonClicked();
  auto* offer = game.StepUntilShown<RecordingPopup>();
  ASSERT_NE(offer, nullptr);
  auto record = std::dynamic_pointer_cast<SubscriptionOfferPopupArgs>(offer->Args());
  ASSERT_NE(record, nullptr);
  // The handler passes no subscribe or open callback. The one it does pass runs on close and
  // brings the result popup back.
  EXPECT_FALSE(record->OnSubscribe);
  EXPECT_FALSE(record->OnPopupOpen);
  // The first popup has already reported its success. Clearing the journal here means that the
  // single success counted at the end belongs to the reopened popup.
  game.Statistics().ClearJournal();
  offer->OnCloseButtonClicked();
  LevelEndPopup* again = game.StepUntilShown<LevelEndPopup>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetLevelEndPopupType(), Kind::LevelSuccess);
  EXPECT_EQ(again->GetLevel(), 6);
  EXPECT_EQ(game.Statistics().CountCustomEvents("level", "success", "6"), 1);
}

TEST_F(LevelEndPopupTest, TheFailedPopupOffersToRemoveAdsAndComesBackAsAFailure) {
  // A Ref is kept because the test waits for this popup to be destroyed, and Get() then gives
  // null. A raw pointer could not show that.
  engine::Ref<LevelEndPopup> popup(ShowFailed());
  ASSERT_NE(popup.Get(), nullptr);
  ASSERT_TRUE(game.Tap(popup.Get(), "RemoveAdsPanel"));
  // The membership offer opens in its place; its close button brings the failed popup back.
  ASSERT_TRUE(game.world.StepUntil([&] { return popup.Get() == nullptr; }, 120));
  auto* offer = game.StepUntilShown<SubscriptionAdvancedOfferPopup>();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(game.Tap(offer, "CloseButton"));
  LevelEndPopup* again = game.StepUntilShown<LevelEndPopup>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetLevelEndPopupType(), Kind::LevelFail);
  // The handler sends level 0 back for a failure.
  EXPECT_EQ(again->GetLevel(), 0);
  EXPECT_EQ(game.CountSupportLines("SubscriptionAdvancedOfferPopup is not available"), 0);
}

TEST_F(LevelEndPopupTest, TheNextLevelCountdownOpensTheNextSceneAfterFiveSecondsOfRealTime) {
  LevelEndPopup* popup = ShowSuccess(6);
  ASSERT_NE(popup, nullptr);
  popup->StartNextLevelCountdownCoroutine();
  auto* text = GameWorld::FindComponent<engine::Text>(popup, "NextLevelCountdownText");
  // No step has run yet, so starting the coroutine must carry it up to its first wait at once.
  EXPECT_EQ(text->GetText(), "5");
  // With the time scale at zero only real time passes. After 4.5 seconds the waits at 1, 2, 3 and
  // 4 seconds have ended, which leaves "1" on screen and half a second to go.
  game.world.SetTimeScale(0.0f);
  game.world.StepSeconds(4.5);
  EXPECT_EQ(text->GetText(), "1");
  EXPECT_TRUE(game.sceneChanges.empty());
  game.world.SetTimeScale(1.0f);
  ASSERT_TRUE(game.StepUntilSceneChangeTo("GameplayScene"));
}

}  // namespace
