/*
 * Plays the continue popup through a simulated game: each test opens it from a record of a lost
 * level, taps its buttons by name and checks what comes out. The record's two callbacks write into
 * a tally the fixture owns, so a test can tell a second chance from a refusal and a single call
 * from a repeated one. Gold, video results and clock are set on the game world before the tap that
 * depends on them. Popups appear and go as the world is stepped, so tests step until the wanted
 * popup is up and fetch a new pointer after each change of screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

// What the level course hears from the continue popup.
struct Outcomes {
  // One entry per call, holding the seconds and the power-up granted. A list instead of a flag
  // makes a double grant visible as a size of 2.
  std::vector<std::pair<std::int32_t, std::optional<PowerUpDTO>>> watched;
  int notWatched = 0;
};

// GoogleTest builds a new fixture for each test, so gold, session and tally start fresh. Within
// one test they carry over, and a test that plays several rounds has to reset the tally itself.
class RewardedPopupTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running on a game that never started. The
  // support lines are cleared last, so later counts leave out those written while the scene
  // opened.
  void SetUp() override {
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(game.OpenScene("GameplayScene"));
    game.supportLines.clear();
  }

  // The callbacks capture the fixture, so the record may only be called while the fixture lives.
  // The numbers 12, 2, 2 come back in the store test as the star, consecutive-fail and
  // progressive-lost counts.
  std::shared_ptr<NoMovesPopupArgs> Record(FailTypes failType) {
    return std::make_shared<NoMovesPopupArgs>(
        [this](std::int32_t seconds, std::optional<PowerUpDTO> powerUp) {
          outcomes.watched.emplace_back(seconds, powerUp);
        },
        [this] { ++outcomes.notWatched; }, 12, 2, 2, failType, nullptr, nullptr);
  }
  // Queues the popup, then steps the world until it is up. Callers check the result for null
  // before using it, and must drop the pointer once the popup has closed and the world has been
  // stepped.
  RewardedPopup* Show(FailTypes failType = FailTypes::TimeOver) {
    game.Popups().ShowNoMovesPopup(Record(failType));
    return game.StepUntilShown<RewardedPopup>();
  }
  // The name must belong to an object with a Text under the popup, because the lookup's result is
  // used directly.
  std::string TextOf(const engine::Component* popup, const std::string& name) {
    return GameWorld::FindComponent<engine::Text>(popup, name)->GetText();
  }
  bool Shown(const engine::Component* popup, const std::string& name) {
    return GameWorld::Find(popup->GetGameObject(), name)->ActiveSelf();
  }

  GameWorld game;
  Outcomes outcomes;
};

TEST_F(RewardedPopupTest, ItShowsTheKindOfLossThePriceAndTheSeconds) {
  game.User().SetGold(350);
  RewardedPopup* timeOver = Show(FailTypes::TimeOver);
  ASSERT_NE(timeOver, nullptr);
  EXPECT_EQ(TextOf(timeOver, "HeaderText"), "时间到了!");
  EXPECT_TRUE(Shown(timeOver, "HeaderTimeOver"));
  EXPECT_FALSE(Shown(timeOver, "HeaderCleanBox"));
  EXPECT_TRUE(Shown(timeOver, "TimeOverVideo"));
  EXPECT_FALSE(Shown(timeOver, "CleanBoxVideo"));
  EXPECT_FALSE(Shown(timeOver, "CleanBoxGold"));
  EXPECT_EQ(TextOf(timeOver, "GoldPrice"), "200");
  EXPECT_EQ(TextOf(timeOver, "GoldAddSeconds"), "+60");
  EXPECT_EQ(TextOf(timeOver, "VideoAddSeconds"), "+60");
  EXPECT_EQ(TextOf(timeOver, "GoldText"), "350");
  EXPECT_TRUE(Shown(timeOver, "GoldBar"));
  EXPECT_TRUE(GameWorld::IsNativeAdShown());
  // The next popup has the same type, so this one has to be closed first or the search could find
  // it again.
  game.Popups().CloseActivePopupImmediate(nullptr);

  RewardedPopup* maxTile = Show(FailTypes::MaxTile);
  ASSERT_NE(maxTile, nullptr);
  EXPECT_EQ(TextOf(maxTile, "HeaderText"), "超过格子数!");
  EXPECT_TRUE(Shown(maxTile, "HeaderCleanBox"));
  EXPECT_TRUE(Shown(maxTile, "CleanBoxVideo"));
  EXPECT_FALSE(Shown(maxTile, "TimeOverVideo"));
  EXPECT_FALSE(Shown(maxTile, "TimeOverGold"));
}

TEST_F(RewardedPopupTest, WithoutAVideoTheButtonShowsTheNoFillTextAndStaysUsable) {
  game.SetRewardedVideoReady(false);
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "VideoButton"));
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(),
            "广告未填充,请稍候重试");
  // Emptied so that the second check proves the second tap wrote the message anew; the text left
  // from the first tap would pass it otherwise.
  game.Registry().InformationTextController->GetSceneReferences()._informationText->SetText("");
  ASSERT_TRUE(game.Tap(popup, "VideoButton"));
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(),
            "广告未填充,请稍候重试");
  EXPECT_TRUE(outcomes.watched.empty());
  EXPECT_EQ(outcomes.notWatched, 0);
}

TEST_F(RewardedPopupTest, AVideoGivesTheSecondChanceWhenRewardedOrOpenTwentySeconds) {
  struct Case {
    bool rewarded;
    double openSeconds;
    bool resumes;
  };
  // A reward counts even after 5 seconds. Without one the time decides, and the limit is
  // inclusive: 20 seconds still resumes the level, 19 is a refusal.
  for (Case c : {Case{true, 5, true}, Case{false, 25, true}, Case{false, 20, true}, Case{false, 19, false}}) {
    SCOPED_TRACE(c.openSeconds);
    // The checks compare with exact counts of 1 and 0, so results of the round before must not
    // remain.
    outcomes = {};
    game.Popups().CloseActivePopupImmediate(nullptr);
    game.ScriptRewardedVideo(c.rewarded, c.openSeconds);
    RewardedPopup* popup = Show();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(game.Tap(popup, "VideoButton"));
    EXPECT_EQ(GameWorld::LastVideoPlacement(), "level_fail_mfzs");
    game.FinishRewardedVideo();
    if (c.resumes) {
      ASSERT_EQ(outcomes.watched.size(), 1u);
      EXPECT_EQ(outcomes.watched[0].first, 60);
      EXPECT_FALSE(outcomes.watched[0].second.has_value());
      EXPECT_EQ(outcomes.notWatched, 0);
      // Read before the world is stepped again, since stepping can destroy the closed popup and
      // leave this pointer dangling.
      EXPECT_TRUE(popup->IsPopupAlreadyClosed());
      EXPECT_FALSE(GameWorld::IsNativeAdShown());
      EXPECT_TRUE(game.StepUntilNoPopup());
      EXPECT_FALSE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
    } else {
      EXPECT_TRUE(outcomes.watched.empty());
      EXPECT_EQ(outcomes.notWatched, 1);
    }
  }
}

TEST_F(RewardedPopupTest, AVideoThatCannotBeShownReleasesTheButton) {
  game.ScriptRewardedVideo(true, 30);
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  // Both failure events go through the same steps. The second round's tap already relies on the
  // first failure having freed the button.
  for (engine::Event<>* failure : {&game.Ads().OnRewardedAdFailed, &game.Ads().OnRewardedAdFailedToDisplay}) {
    ASSERT_TRUE(game.Tap(popup, "VideoButton"));
    failure->Invoke();
  }
  // The button answers again, and its video counts.
  ASSERT_TRUE(game.Tap(popup, "VideoButton"));
  game.FinishRewardedVideo();
  // Three taps, one grant: the two failed videos left no entry behind, and neither counted as
  // giving up.
  EXPECT_EQ(outcomes.watched.size(), 1u);
  EXPECT_EQ(outcomes.notWatched, 0);
}

TEST_F(RewardedPopupTest, ASecondPressDuringTheVideoAsksForNothingMore) {
  game.ScriptRewardedVideo(true, 10);
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "VideoButton"));
  const std::int32_t opened = game.Ads().LastRewardedOpenTime;
  // Moves the clock on so that a second opening would store a later time. Without this the
  // comparison below would hold even if the video had been asked for twice.
  game.world.Clock().AdvanceSeconds(3);
  ASSERT_TRUE(game.Tap(popup, "VideoButton"));
  EXPECT_EQ(game.Ads().LastRewardedOpenTime, opened);
  game.FinishRewardedVideo();
  EXPECT_EQ(outcomes.watched.size(), 1u);
}

TEST_F(RewardedPopupTest, TwoHundredGoldBuyTheSecondChanceOnceWhateverTheTaps) {
  game.User().SetGold(400);
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  engine::GameObject* button = GameWorld::Find(popup->GetGameObject(), "GoldButton");
  // The point is taken once, before the first tap, so the second lands on the same spot even
  // though the purchase has begun to close the popup.
  const engine::Vec2 point = engine::RectLayout::GetScreenCenter(button->GetRectTransform());
  testing_support::Tap(game.world, point);
  testing_support::Tap(game.world, point);
  // 400 - 200 = 200. A second charge would have left 0.
  EXPECT_EQ(game.User().GetGold(), 200);
  ASSERT_EQ(outcomes.watched.size(), 1u);
  EXPECT_EQ(outcomes.watched[0].first, 60);
  EXPECT_TRUE(game.StepUntilNoPopup());

  // Exactly 200: all of it.
  outcomes = {};
  popup = Show();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "GoldButton"));
  // The price itself is enough: 200 - 200 = 0 and the chance is granted, while 199 in the next
  // test leads to the store.
  EXPECT_EQ(game.User().GetGold(), 0);
  EXPECT_EQ(outcomes.watched.size(), 1u);
}

TEST_F(RewardedPopupTest, TooLittleGoldLeadsToTheStoreWhichReturnsToANewContinuePopup) {
  game.User().SetGold(199);
  game.User().SetUserLevel(3);
  // Held through a Ref because the test needs to see the popup destroyed: Get() turns null further
  // down, which a raw pointer could not show.
  engine::Ref<RewardedPopup> popup(Show(FailTypes::TimeOver));
  ASSERT_NE(popup.Get(), nullptr);
  ASSERT_TRUE(game.Tap(popup.Get(), "GoldButton"));
  EXPECT_EQ(game.User().GetGold(), 199);
  EXPECT_TRUE(outcomes.watched.empty());
  // Closed without the overlay; the store opens once it has gone.
  ASSERT_TRUE(game.world.StepUntil([&] { return game.CountSupportLines("ShowStorePopup") == 1; }, 60));
  EXPECT_EQ(popup.Get(), nullptr);
  EXPECT_TRUE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
  // The store, closed, goes back to a fresh continue popup with the same values.
  StorePage* store = game.StepUntilShown<StorePage>();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Location(), ShowStoreLocations::EndGame);
  ASSERT_TRUE(game.Tap(store, "CloseButton"));
  RewardedPopup* again = game.StepUntilShown<RewardedPopup>();
  ASSERT_NE(again, nullptr);
  // Fresh properties would hold zeros and MaxTile, so 12, 2, 2 and TimeOver can only have come
  // over from the first popup by way of the store.
  EXPECT_EQ(again->Properties()->CollectedStarCount, 12);
  EXPECT_EQ(again->Properties()->ConsecutiveFailAmountInLevel, 2);
  EXPECT_EQ(again->Properties()->ProgressiveLostCountInLevel, 2);
  EXPECT_EQ(again->Properties()->FailType, FailTypes::TimeOver);
  EXPECT_EQ(TextOf(again, "HeaderText"), "时间到了!");
  // Its outcomes are the level course's.
  ASSERT_TRUE(game.Tap(again, "CloseButton"));
  // Exactly 1 also shows that leaving for the store did not count as giving up.
  EXPECT_EQ(outcomes.notWatched, 1);
}

TEST_F(RewardedPopupTest, TooLittleGoldLetsADueAutomaticOfferGoFirst) {
  testing_support::UseRecordingTemplate(game.Popups()._inAppOfferPopup, "Popups/TestInAppOffer");
  game.User().SetGold(10);
  game.User().SetUserLevel(6);
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "GoldButton"));
  EXPECT_EQ(game.Ads().LastReviveOpenTime, game.Now());
  auto* offer = game.StepUntilShown<testing_support::RecordingPopup>();
  ASSERT_NE(offer, nullptr);
  // Compares positions in the recorded lines: the offer has to be requested before the store.
  EXPECT_LT(game.SupportLineIndex("ShowInAppOfferPopup"), game.SupportLineIndex("ShowStorePopup"));
  // The store follows the offer, and the continue popup comes back behind the store.
  offer->OnCloseButtonClicked();
  StorePage* store = game.StepUntilShown<StorePage>();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(game.Tap(store, "CloseButton"));
  ASSERT_NE(game.StepUntilShown<RewardedPopup>(), nullptr);

  // Within a minute the offer is not due again.
  game.supportLines.clear();
  // The popup tapped earlier has closed, so the active one is fetched anew.
  ASSERT_TRUE(game.Tap(game.Active<RewardedPopup>(), "GoldButton"));
  store = game.StepUntilShown<StorePage>();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(game.Tap(store, "CloseButton"));
  ASSERT_NE(game.StepUntilShown<RewardedPopup>(), nullptr);
  EXPECT_EQ(game.CountSupportLines("ShowInAppOfferPopup"), 0);
  EXPECT_EQ(game.CountSupportLines("ShowStorePopup"), 1);
}

TEST_F(RewardedPopupTest, GivingUpWarnsFirstWhenAUfoRushTierIsAtStake) {
  game.Session().CurrentCrownRushTier = CrownRushTiers::Tier2;
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "CloseButton"));
  EXPECT_EQ(outcomes.notWatched, 0);
  EXPECT_TRUE(popup->IsOneMoreChancePanelShown());
  EXPECT_EQ(TextOf(popup, "OneMoreChanceDesc"), "如果你现在放弃的话，你将\n会失去第2级飞碟援助!");
  EXPECT_TRUE(Shown(popup, "CrownRushGroup"));
  EXPECT_FALSE(Shown(popup, "StarGroup"));
  // The picture list starts with Tier1, so Tier2 is its second entry. Checking the neighbours on
  // both sides catches an index that is off by one.
  EXPECT_FALSE(Shown(popup, "CrownRushTier1"));
  EXPECT_TRUE(Shown(popup, "CrownRushTier2"));
  EXPECT_FALSE(Shown(popup, "CrownRushTier3"));
  // The first press locks the button while the panel slides in, so a quick double tap can't skip
  // the warning. After 0.45 scaled seconds it answers again and the panel rests at x = -360.
  auto* close = GameWorld::FindComponent<engine::Button>(popup, "CloseButton");
  EXPECT_FALSE(close->GetInteractable());
  game.world.StepScaledSeconds(0.45);
  EXPECT_TRUE(close->GetInteractable());
  EXPECT_NEAR(
      GameWorld::Find(popup->GetGameObject(), "OneMoreChancePanel")->GetRectTransform()->GetAnchoredPosition().x,
      -360.0f, 1e-3f);
  ASSERT_TRUE(game.Tap(popup, "CloseButton"));
  EXPECT_EQ(outcomes.notWatched, 1);
  // A further press gives up no second time.
  popup->OnCloseButtonClicked();
  // The handler was called directly, past the button's own state, so it is the popup itself that
  // keeps the refusal to one call.
  EXPECT_EQ(outcomes.notWatched, 1);
}

TEST_F(RewardedPopupTest, GivingUpWithoutATierEndsAtOnce) {
  RewardedPopup* popup = Show(FailTypes::MaxTile);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "CloseButton"));
  EXPECT_EQ(outcomes.notWatched, 1);
  EXPECT_FALSE(popup->IsOneMoreChancePanelShown());
}

TEST_F(RewardedPopupTest, ARefusalAsTheLevelCourseHandlesItLeadsToTheLevelFailedPopupWithLevelZero) {
  // The level course's refusal: close the continue popup without the overlay, then the
  // level-failed popup with level 0.
  auto record = Record(FailTypes::MaxTile);
  // Replaces the counting callback from Record, so the tally stays at 0 here and the popup that
  // follows is the evidence.
  record->OnRewardedNotWatched = [this] {
    PopupController* popups = &game.Popups();
    // The level-failed popup is requested from the close callback, so it comes after the continue
    // popup. The lambda copies the controller pointer because it can run after the outer callback
    // has returned.
    popups->CloseActivePopup(false, [popups] {
      popups->ShowLevelFailedPopup(std::make_shared<LevelResultPopupArgs>(
          0, LevelEndPopup::LevelEndPopupType::LevelFail, nullptr, nullptr, nullptr));
    });
  };
  game.Popups().ShowNoMovesPopup(record);
  RewardedPopup* popup = game.StepUntilShown<RewardedPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "CloseButton"));
  LevelEndPopup* failed = game.StepUntilShown<LevelEndPopup>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->GetLevel(), 0);
  EXPECT_EQ(failed->GetLevelEndPopupType(), LevelEndPopup::LevelEndPopupType::LevelFail);
  EXPECT_TRUE(game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf());
}

TEST_F(RewardedPopupTest, AGoldIncreaseFliesFiveCoinsOfAFifthEach) {
  game.User().SetGold(1000);
  RewardedPopup* popup = Show();
  ASSERT_NE(popup, nullptr);
  game.User().AddGold(100);
  auto* amount = GameWorld::FindComponent<engine::Text>(popup, "CollectAmountText");
  EXPECT_EQ(amount->GetText(), "+100");
  EXPECT_TRUE(amount->GetGameObject()->ActiveSelf());
  std::vector<std::int32_t> shown;
  game.world.StepUntil(
      [&] {
        // Notes a value only when it differs from the last, so the many frames between two coins
        // collapse into one entry.
        if (shown.empty() || shown.back() != popup->GetShownGoldAmount()) shown.push_back(popup->GetShownGoldAmount());
        return popup->GetShownGoldAmount() >= 1100;
      },
      300);
  // 100 gold over five coins is 20 each, added as each coin lands: 1000, 1020, up to 1100. A
  // counter that jumped at once would give just 1000 and 1100.
  EXPECT_EQ(shown, (std::vector<std::int32_t>{1000, 1020, 1040, 1060, 1080, 1100}));
  EXPECT_EQ(TextOf(popup, "GoldText"), "1,100");
  game.world.StepSeconds(1.0);
  EXPECT_FALSE(amount->GetGameObject()->ActiveSelf());
  // A gold loss flies nothing.
  game.User().ConsumeGold(50);
  game.world.StepSeconds(2.0);
  // The player now holds 1050, yet the counter is expected to keep the 1100 it reached.
  EXPECT_EQ(popup->GetShownGoldAmount(), 1100);
}

}  // namespace
