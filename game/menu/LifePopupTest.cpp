/*
 * Plays through the lives popup in a simulated menu game, from how it opens to how it closes. A
 * test sets lives and gold, opens the popup by the route that belongs to its location, then moves
 * simulated time with the world's step calls and reads labels, lives, gold, statistics and the
 * active popup. Time passes in these steps, so a timer, video or store round trip has to be
 * stepped through before its result is checked. The video outcomes are scripted on the ad service
 * before the button is pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/menu/LifePopup.h"
#include "game/menu/MenuTestSupport.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelStatisticsService.h"

using namespace orvane;
using platform::ChannelAdResult;
using testing_support::Find;
using testing_support::MenuGame;

namespace {

// The callback given in Open counts into `closed` for the level locations alone. The two menu
// routes pass no callback of the test's, so the count stays 0 there.
class LifePopupTest : public ::testing::Test {
 protected:
  // Opens the popup the way `location` does: the play button without lives, the life bar's add
  // button, or (for the level locations) the show operation with a close callback.
  LifePopup* Open(ShowLifePopupLocations location) {
    // This route needs empty lives: with a life left, the play button goes on towards the level
    // and shows no lives popup. Tests therefore call SetLives(0) before opening at StartGame.
    if (location == ShowLifePopupLocations::StartGame) {
      game.Tap(Find<engine::Button>(testing_support::kPlayButton));
    } else if (location == ShowLifePopupLocations::MainMenu) {
      game.LifeBar().UpdateLifeVariables();
      game.Tap(game.LifeBar().GetSceneReferences()._lifeAddButton.Get());
    } else {
      game.Popups().ShowLifePopup(std::make_shared<LifePopupArgs>(location, nullptr, [this] { ++closed; }));
    }
    game.world.Step();
    // The result may be null, for example when a level popup with lives left has already closed
    // itself.
    return game.ActivePopup<LifePopup>();
  }
  const LifePopup::SceneReferences& Refs(LifePopup* popup) { return popup->GetSceneReferences(); }
  void Press(engine::Button* button) { game.Tap(button); }
  // The store on screen was opened at `location`: it is closed by its close button.
  bool CloseStoreOpenedAt(ShowStoreLocations location) {
    // Used as the condition of StepUntil, so it is asked again until the store is up. Once it
    // matches, it steps the world itself and taps, which makes a true result a deed done and not
    // just a state seen.
    StorePage* store = game.ActivePopup<StorePage>();
    if (store == nullptr || store->IsPopupAlreadyClosed() || store->Location() != location) return false;
    game.world.StepSeconds(0.3);
    for (engine::Button* button : store->GetComponentsInChildren<engine::Button>()) {
      if (button->GetGameObject()->GetName() == "CloseButton") {
        game.Tap(button);
        return true;
      }
    }
    return false;
  }
  engine::Button* GoldOffer(LifePopup* popup) { return Refs(popup)._lifeGetWithGold->GetComponent<engine::Button>(); }

  MenuGame game;
  int closed = 0;
};

TEST_F(LifePopupTest, WithLivesLeftTheGoldOfferIsHiddenAndTheMenuPopupStaysOpen) {
  game.SetLives(2);
  LifePopup* popup = Open(ShowLifePopupLocations::MainMenu);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Refs(popup)._headerText->GetText(), "获取更多体力");
  EXPECT_FALSE(Refs(popup)._lifeGetWithGold->ActiveSelf());
  EXPECT_TRUE(Refs(popup)._lifeGetWithAd->ActiveSelf());
  EXPECT_EQ(Refs(popup)._backgroundTransform->GetSizeDelta(), engine::Vec2(1890, 1280));
  EXPECT_EQ(Refs(popup)._shadowTransform->GetSizeDelta(), engine::Vec2(1889.7f, 1276));
  EXPECT_EQ(Refs(popup)._lifeAmountText->GetText(), "2");
  EXPECT_EQ(Refs(popup)._lifeDescText->GetText(), "30:00") << "a refill is exactly due";
  // Three seconds cover several of the popup's one-second refreshes, so staying open is not just a
  // matter of none having run.
  game.world.StepSeconds(3.0);
  EXPECT_EQ(game.ActivePopup<LifePopup>(), popup) << "stays until the lives are full or it is closed";
  // Full lives close it.
  game.SetLives(5);
  // Longer than the one-second refresh, so the popup gets a chance to notice the full lives.
  game.world.StepSeconds(1.5);
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

// Two lives are neither empty nor full, so the location alone decides: the menu popup above stays
// open with the same number. The result of Open is not kept, because the popup may be gone by
// then.
TEST_F(LifePopupTest, OpenedInALevelItClosesAsSoonAsALifeIsThereAndRunsTheCallerOnce) {
  for (auto location : {ShowLifePopupLocations::InGame, ShowLifePopupLocations::EndGame}) {
    SCOPED_TRACE(ToString(location));
    closed = 0;
    game.SetLives(2);
    Open(location);
    ASSERT_TRUE(game.StepUntilNoPopup(60)) << "closes while it opens";
    // The extra two seconds would reveal a second run of the callback after the popup has closed.
    game.world.StepSeconds(2.0);
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(LifePopupTest, OutOfLivesAllLivesForGoldOrTheStoreWhenShort) {
  game.SetLives(0);
  // Five lives at 100 gold cost 500, so 499 is one short and leads to the store, while 500 further
  // down just suffices and leaves 0.
  game.User().SetGold(499);
  LifePopup* popup = Open(ShowLifePopupLocations::StartGame);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Refs(popup)._headerText->GetText(), "体力不够了");
  EXPECT_TRUE(Refs(popup)._lifeGetWithGold->ActiveSelf());
  EXPECT_EQ(Refs(popup)._lifeGetWithGoldEarnAmountText->GetText(), "+5");
  EXPECT_EQ(Refs(popup)._lifeGetWithGoldAmountText->GetText(), "500");
  EXPECT_EQ(popup->RequiredGoldAmount(), 500);
  game.world.StepSeconds(0.3);

  // 499: to the store, and back with the same location once the store closes.
  game.world.ClearLog();
  // The Ref turns false when the popup is destroyed, which the raw pointer could not show. It also
  // tells the new popup from the old one should both have the same address.
  engine::Ref<LifePopup> first(popup);
  Press(GoldOffer(popup));
  // The statistic is expected on the press itself, although no gold has been spent.
  EXPECT_EQ(game.Statistics().CountCustomEvents("lives", "lives", "coin"), 1);
  ASSERT_TRUE(game.world.StepUntil([&] { return CloseStoreOpenedAt(ShowStoreLocations::LifeMainMenu); }, 60));
  ASSERT_TRUE(game.world.StepUntil([&] { return game.ActivePopup<LifePopup>() != nullptr; }, 60));
  LifePopup* again = game.ActivePopup<LifePopup>();
  EXPECT_FALSE(first) << "a new popup, the first one is gone";
  EXPECT_EQ(again->Location(), ShowLifePopupLocations::StartGame);
  EXPECT_EQ(game.User().GetGold(), 499);
  EXPECT_TRUE(game.Lives().IsLifeEmpty());
  game.world.StepSeconds(0.3);

  // 500: full lives, 500 spent, closed.
  game.User().SetGold(500);
  Press(GoldOffer(again));
  EXPECT_TRUE(game.Lives().IsLifeFull());
  EXPECT_EQ(game.User().GetGold(), 0);
  ASSERT_TRUE(game.StepUntilNoPopup());
}

TEST_F(LifePopupTest, FromALevelTheStoreIsTheInLevelOneAndTheCallerWaitsForTheNewPopup) {
  game.SetLives(0);
  game.User().SetGold(10);
  LifePopup* popup = Open(ShowLifePopupLocations::EndGame);
  ASSERT_NE(popup, nullptr);
  game.world.StepSeconds(0.3);
  game.world.ClearLog();
  Press(GoldOffer(popup));
  // The level locations lead to LifeInGame, the menu ones to LifeMainMenu. A store opened at the
  // other location would not be closed here, and the wait would run out.
  ASSERT_TRUE(game.world.StepUntil([&] { return CloseStoreOpenedAt(ShowStoreLocations::LifeInGame); }, 60));
  ASSERT_TRUE(game.world.StepUntil([&] { return game.ActivePopup<LifePopup>() != nullptr; }, 60));
  // The trip to the store closes the first popup, but a callback run now would tell the caller to
  // carry on with lives still at 0.
  EXPECT_EQ(closed, 0) << "the caller's callback moved to the new popup";
  game.world.StepSeconds(0.3);
  game.ActivePopup<LifePopup>()->OnCloseButtonClicked();
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(closed, 1);
}

TEST_F(LifePopupTest, WhenTheLivesFilledMeanwhileTheMenuPopupDoesNotComeBackFromTheStore) {
  game.SetLives(0);
  game.User().SetGold(10);
  LifePopup* popup = Open(ShowLifePopupLocations::StartGame);
  ASSERT_NE(popup, nullptr);
  game.world.StepSeconds(0.3);
  Press(GoldOffer(popup));
  // Filled after the press, while the way to the store is already taken. Filling first would test
  // the popup's own closing on full lives instead.
  game.Lives().FullLife();
  ASSERT_TRUE(game.world.StepUntil([&] { return CloseStoreOpenedAt(ShowStoreLocations::LifeMainMenu); }, 60));
  // Leaves a returning popup time to appear before its absence is checked.
  game.world.StepSeconds(1.0);
  EXPECT_FALSE(game.Popups().IsPopupActive());
}

// A plain TEST, because the fixture builds its game without options, and here the stored profile
// must exist before the game is made. Ten lives at 12.5 gold give 125, a whole number, so the
// rounding plays no part.
TEST(LifePopupLook, TheEnergyLookSellsTenForOneHundredAndTwentyFive) {
  testing_support::StoredProfile stored([](User& u) { u.EnergyABStatus = 1; });
  MenuGame energy(stored.Options());
  energy.SetLives(0);
  energy.Tap(Find<engine::Button>(testing_support::kPlayButton));
  LifePopup* popup = energy.ActivePopup<LifePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetSceneReferences()._energyGetWithGoldEarnAmountText->GetText(), "+10");
  EXPECT_EQ(popup->GetSceneReferences()._lifeGetWithGoldAmountText->GetText(), "125");
  EXPECT_TRUE(popup->GetSceneReferences()._energyParent->ActiveSelf());
  EXPECT_FALSE(popup->GetSceneReferences()._lifeParent->ActiveSelf());
}

// The cases separate the two ways to earn the life: a success after 5 seconds counts through its
// reward, a failed result after 25 seconds through its length, and a failed one after 10 seconds
// through neither.
TEST_F(LifePopupTest, OneLifeForAVideoWhenRewardedOrWatchedTwentySeconds) {
  struct Case {
    std::int32_t result;
    std::int64_t milliseconds;
    bool grants;
  };
  const Case cases[] = {
      {ChannelAdResult::Success, 5000, true},
      {ChannelAdResult::Failed, 25000, true},
      {ChannelAdResult::Failed, 10000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + " after " + std::to_string(c.milliseconds) + " ms");
    game.SetLives(0);
    game.world.Step();
    LifePopup* popup = game.ActivePopup<LifePopup>();
    // A granted life closes the popup, so the next case opens a new one. An open popup would be
    // used again if a case without a grant were followed by another.
    if (popup == nullptr) popup = Open(ShowLifePopupLocations::StartGame);
    ASSERT_NE(popup, nullptr);
    game.world.StepSeconds(0.3);
    game.AdService().ScriptNextResult(LifePopup::kRewardedPlacement, c.result);
    game.AdService().SetAdDurationMilliseconds(LifePopup::kRewardedPlacement, c.milliseconds);
    // The count runs on across the cases, so each press is measured against the number before it.
    const int videos = game.Statistics().CountCustomEvents("lives", "lives", "video");
    Press(popup->GetSceneReferences()._lifeGetWithAdButton.Get());
    EXPECT_EQ(game.Statistics().CountCustomEvents("lives", "lives", "video"), videos + 1);
    // Lets the whole video pass plus one second, so 6 seconds for the first case.
    game.world.StepSeconds(static_cast<double>(c.milliseconds) / 1000.0 + 1.0);
    EXPECT_EQ(game.Lives().GetCurrentLife(), c.grants ? 1 : 0);
    EXPECT_EQ(game.Popups().IsPopupActive(), !c.grants) << "a granted life closes the popup";
  }
  // After the early close the offer works again.
  LifePopup* popup = game.ActivePopup<LifePopup>();
  ASSERT_NE(popup, nullptr);
  const int opened = game.AdService().OpenCount(LifePopup::kRewardedPlacement);
  Press(popup->GetSceneReferences()._lifeGetWithAdButton.Get());
  EXPECT_EQ(game.AdService().OpenCount(LifePopup::kRewardedPlacement), opened + 1);
  // Outlasts the 10 seconds set by the last case, so the second video is over before the game is
  // torn down.
  game.world.StepSeconds(12.0);
}

TEST_F(LifePopupTest, WithoutAVideoTheOfferSaysSoAndSendsNothing) {
  game.SetLives(0);
  LifePopup* popup = Open(ShowLifePopupLocations::StartGame);
  ASSERT_NE(popup, nullptr);
  game.world.StepSeconds(0.3);
  // The placement switched off is "coin_mfzs", not the popup's own, and the test expects that to
  // be enough for the refusal.
  game.AdService().SetReady("coin_mfzs", false);
  Press(popup->GetSceneReferences()._lifeGetWithAdButton.Get());
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(),
            "广告未填充,请稍候重试");
  EXPECT_EQ(game.Statistics().CountCustomEvents("lives", "lives", "video"), 0);
  EXPECT_EQ(game.AdService().OpenCount(LifePopup::kRewardedPlacement), 0);
}

TEST_F(LifePopupTest, TheBackKeyClosesItWithTheCallersCallback) {
  // With no lives and no purchase the popup has no reason to close by itself, so the close comes
  // from the back key.
  game.SetLives(0);
  Open(ShowLifePopupLocations::InGame);
  game.world.StepSeconds(0.3);
  ASSERT_NE(game.ActivePopup<LifePopup>(), nullptr);
  engine::Input::PressBack();
  game.world.Step(2);
  ASSERT_TRUE(game.StepUntilNoPopup());
  game.world.Step(2);
  EXPECT_EQ(closed, 1);
}

}  // namespace
