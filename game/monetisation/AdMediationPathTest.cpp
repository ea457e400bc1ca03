/*
 * These tests check how the advertisement controller answers the events of the mediation SDK:
 * which loads it starts, when it retries, what it counts and what it tells its listeners. They
 * invoke the simulated service's events by hand, move the game clock in seconds and read back
 * recorded loads, log lines, user values and preferences. Some start from a game whose SDK has
 * already reported its initialisation, others from one where it has not. The waits are checked
 * just before and just after their end, so the step lengths matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/AdjustController.h"
#include "game/monetisation/AppsFlyerController.h"
#include "game/monetisation/TenjinController.h"
#include "platform/analytics/SimulatedAdjustSdk.h"
#include "platform/analytics/AppsFlyerSdk.h"
#include "platform/analytics/SimulatedAppsFlyerSdk.h"
#include "platform/analytics/SimulatedTenjinSdk.h"
#include "testing/MonetisationTestSupport.h"
#include "testing/ShippedGame.h"

using namespace orvane;
using platform::AdMediationAdInfo;
using platform::AdMediationErrorInfo;
using testing_support::StartedGame;

namespace {

// The game after its start-up with the mediation SDK reporting that it is initialised, as it
// would once the SDK is started.
struct MediatedGame {
  // Logging goes on before the event, so that the lines written in response can be counted. The
  // event also triggers the first interstitial load, which tests using this type have to include
  // in their counts.
  MediatedGame() {
    VexoLogController::IsLoggingEnabled = true;
    game.Mediation().SdkInitialized().Invoke(platform::AdMediationConfiguration{"DE"});
  }
  // The logging switch is static and would otherwise stay on for the tests that follow.
  ~MediatedGame() { VexoLogController::IsLoggingEnabled = false; }
  platform::SimulatedAdMediationService& Mediation() { return game.Mediation(); }
  AdvertisementController& Ads() { return game.Ads(); }
  StartedGame game;
};

// The code and text reappear in the expected log lines, so changing them here means changing those
// too.
AdMediationErrorInfo NoFill() { return {204, "No Fill"}; }

// Uses the plain started game because the state before the event has to be seen as well: no
// service initialised and no banner created.
TEST(AdMediationPathTest, TheInitialisedEventStartsTheAttributionServicesThenTheBannerAndInterstitial) {
  StartedGame game;
  ASSERT_FALSE(game.Registry().AppsFlyerController->IsInitialized);
  EXPECT_TRUE(game.Mediation().CreatedBanners().empty()) << "the shipped game never starts the SDK";

  VexoLogController::IsLoggingEnabled = true;
  game.Mediation().SdkInitialized().Invoke(platform::AdMediationConfiguration{});
  VexoLogController::IsLoggingEnabled = false;
  EXPECT_EQ(game.SupportLinesContaining("MAX Sdk Initialized"), 1);
  EXPECT_TRUE(game.Registry().TenjinController->IsInitialized);
  EXPECT_TRUE(game.Registry().AdjustController->IsInitialized);
  EXPECT_TRUE(game.Registry().AppsFlyerController->IsInitialized);
  // Tenjin first, then Adjust, then AppsFlyer: their start lines in that order.
  const auto& log = game.world.Log();
  // Gives the index of the first log line containing the text, or -1 if there is none.
  auto at = [&](const std::string& text) {
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].message.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // Without this check a missing first line would give -1 and pass the comparison after it. The
  // later lines need no such guard: if one were missing, its -1 would be smaller than the index
  // before it and the comparison would fail.
  ASSERT_GE(at("Tenjin Initialized!"), 0);
  EXPECT_LT(at("Tenjin Initialized!"), at("Adjust Initialized!"));
  EXPECT_LT(at("Adjust Initialized!"), at("AppsFlyer Initialized!"));
  EXPECT_LT(at("AppsFlyer Initialized!"), at("Creating Banner! Is Adaptive -> False"));
  ASSERT_EQ(game.Mediation().CreatedBanners().size(), 1u);
  EXPECT_EQ(game.Mediation().LatestBanner("banner")->extraParameters.at("adaptive_banner"), "false");
  // The complete list is compared, so the event must cause exactly one interstitial load.
  EXPECT_EQ(game.Mediation().InterstitialLoads(), std::vector<std::string>{"level_win"});
}

TEST(AdMediationPathTest, WithBannersDisabledLoadBannerRetriesEveryThreeSecondsAndNeverCreatesOne) {
  StartedGame game;
  game.Registry().ConfigController->IsBannerActive = false;
  game.Ads().LoadBanner();
  // Tries fall at about 3, 6 and 9 seconds, all while banners are disabled.
  game.world.StepSeconds(10);
  EXPECT_TRUE(game.Mediation().CreatedBanners().empty());
  // The retry chain is alive: banners enabled again, the next 3-second try creates it.
  game.Registry().ConfigController->IsBannerActive = true;
  // The next try is due at about 12 seconds and this step ends at 13.1, so it contains that one
  // try. The count of one also shows that the earlier failed tries left no parallel chains behind.
  game.world.StepSeconds(3.1);
  EXPECT_EQ(game.Mediation().CreatedBanners().size(), 1u);
}

// Runs the real level opening instead of invoking events, so the banner has to come from the level
// preparation itself.
TEST(AdMediationPathTest, TheRealLevelPreparationRecreatesTheAdaptiveBannerOnce) {
  testing_support::ShippedGame game;
  ASSERT_TRUE(game.Start());
  ControllerManager& registry = *ControllerManager::Instance();
  // The status has to be stored before the level opens, because the banner created on the way
  // there is expected to be adaptive.
  registry.UserController->SetAdaptiveBannerLatestABStatus(1);
  ASSERT_TRUE(game.OpenLevel(4));
  auto& mediation = *platform::SimulatedAdMediationService::Current();
  ASSERT_EQ(mediation.CreatedBanners().size(), 1u);
  EXPECT_EQ(mediation.CreatedBanners()[0].extraParameters.at("adaptive_banner"), "true");
  // The next level preparation creates nothing more.
  ASSERT_TRUE(game.OpenGameplayScene());
  game.World().StepSeconds(2);
  EXPECT_EQ(mediation.CreatedBanners().size(), 1u);
}

// Follows one running count of loads: 1 from the start, 2 after the delayed reload, 3 after the
// display failure and 4 after the hidden event.
TEST(AdMediationPathTest, InterstitialReloadsFollowTheirEvents) {
  MediatedGame g;
  auto& m = g.Mediation();
  auto loads = [&] { return m.InterstitialLoads().size(); };
  ASSERT_EQ(loads(), 1u);
  // Two load failures within 10 s start one reload, 10 s after the first.
  m.InterstitialLoadFailed().Invoke("level_win", NoFill());
  // The failures come at 0 and 4 seconds. At 9.9 nothing has been reloaded, and at 10.1 the reload
  // of the first has run. A separate routine for the second would fire at 14, which the later
  // 11-second step would reveal.
  g.game.world.StepSeconds(4);
  m.InterstitialLoadFailed().Invoke("level_win", NoFill());
  g.game.world.StepSeconds(5.9);
  EXPECT_EQ(loads(), 1u);
  g.game.world.StepSeconds(0.2);
  EXPECT_EQ(loads(), 2u);
  g.game.world.StepSeconds(11);
  EXPECT_EQ(loads(), 2u) << "the second failure started no routine of its own";
  // Both failures are logged although they share one reload.
  EXPECT_EQ(g.game.SupportLinesContaining(
                "MAXInterstitialOnAdLoadFailedEvent -> AdUnitId: level_win - ErrorCode: 204 - Error Message: No Fill"),
            2);

  // A display failure loads again at once; a hidden one after the configured second, closing the
  // bookkeeping of the open interstitial.
  m.InterstitialDisplayFailed().Invoke("level_win", AdMediationErrorInfo{-23, "Fullscreen ad already showing"});
  // No time passes between the event and this check, so the load must start inside the handler.
  EXPECT_EQ(loads(), 3u);
  int opened = 0, closed = 0;
  g.Ads().OnInterstitialAdOpened.Subscribe([&] { ++opened; });
  g.Ads().OnInterstitialAdClosed.Subscribe([&] { ++closed; });
  // The counts are compared with their earlier values, so the test does not depend on what the
  // user data starts with.
  const int shownBefore = g.game.User().GetInterstitialShowCount();
  const int perDayBefore = g.game.User().GetInterstitialShowCountPerDay();
  // Displaying marks the interstitial as shown, tells the listeners and raises the total count;
  // the count per day is checked after the hidden event.
  m.InterstitialDisplayed().Invoke("level_win", AdMediationAdInfo{"AppLovin", "c-1", 0.01});
  EXPECT_TRUE(g.Ads().IsInterstitialShown);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(g.game.User().GetInterstitialShowCount(), shownBefore + 1);
  m.InterstitialHidden().Invoke("level_win", AdMediationAdInfo{"AppLovin", "c-1", 0.01});
  EXPECT_FALSE(g.Ads().IsInterstitialShown);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(g.game.User().GetInterstitialShowCountPerDay(), perDayBefore + 1);
  EXPECT_TRUE(g.game.world.HasLog("Interstitial Waiting Time -> 1"));
  // Slightly more than the configured second, so the reload is certainly due and takes the count
  // from 3 to 4.
  g.game.world.StepSeconds(1.1);
  EXPECT_EQ(loads(), 4u);
}

// The load event stores the network and creative names, and showing the interstitial later writes
// the network name to the preferences.
TEST(AdMediationPathTest, TheLoadedInterstitialIsAnnouncedAFrameLaterAndItsInfoKept) {
  MediatedGame g;
  int loaded = 0;
  g.Ads().OnInterstitialAdLoaded.Subscribe([&] { ++loaded; });
  g.Mediation().InterstitialLoaded().Invoke("level_win", AdMediationAdInfo{"Vungle", "cr-9", 0});
  // The listeners must not be called from within the SDK event; they hear of the load in a later
  // step.
  EXPECT_EQ(loaded, 0);
  g.game.world.Step(2);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(g.Ads().LastLoadedInterstitialNetworkName, "Vungle");
  EXPECT_EQ(g.Ads().LastLoadedInterstitialCreativeIdentifier, "cr-9");
  // The mediation interstitial carries that info into the freeze marker.
  g.Mediation().SetInterstitialReady("level_win", true);
  g.Ads().ShowMAXInterstitial();
  EXPECT_TRUE(g.Ads().IsFirstInterstitialShown);
  EXPECT_EQ(g.Mediation().InterstitialShows(), std::vector<std::string>{"level_win"});
  // No other ad information is set in this test, so the network name in the preferences can only
  // come from the load event above.
  EXPECT_EQ(engine::Preferences::GetString(AdvertisementController::kAdvertisementFreezeAdTypeKey, ""), "Interstitial");
  EXPECT_EQ(engine::Preferences::GetString(AdvertisementController::kAdvertisementFreezeNetworkNameKey, ""), "Vungle");
  EXPECT_EQ(g.game.SupportLinesContaining("Show Interstitial Ad"), 1);
}

// A screen that asks for a rewarded video and hears what follows.
struct RewardedAsker {
  // The callbacks capture this object, so it must stay where it is while subscribed, and the
  // controller must outlive it.
  explicit RewardedAsker(AdvertisementController& ads) : ads(ads) {
    failed = ads.OnRewardedAdFailed.Subscribe([this] { ++failures; });
    opened = ads.OnRewardedAdOpened.Subscribe([this] { ++opens; });
  }
  // Removes both subscriptions, since a later event would otherwise call into a destroyed object.
  ~RewardedAsker() {
    ads.OnRewardedAdFailed.Unsubscribe(failed);
    ads.OnRewardedAdOpened.Unsubscribe(opened);
  }
  AdvertisementController& ads;
  engine::Subscription failed, opened;
  int failures = 0;
  int opens = 0;
};

TEST(AdMediationPathTest, ARewardedLoadFailureOpensTheTenSecondWaitAndANoFillStillFails) {
  MediatedGame g;
  // With the unit not ready, the request further down cannot be met by a video.
  g.game.AdService().SetReady("coin_mfzs", false);
  RewardedAsker asker(g.Ads());
  g.Mediation().RewardedLoadFailed().Invoke("coin_mfzs", NoFill());
  EXPECT_EQ(asker.failures, 1) << "the load failure itself is heard";
  EXPECT_TRUE(g.Ads().IsRewardedReloadWaitPending());
  // No promotion can stand in (none is configured): the request fails with the no-fill text
  // rather than leaving the screen waiting.
  g.Ads().ShowRewardedVideo("coin_mfzs");
  // One failure came from the load event and the second from the request, which is answered within
  // the call.
  EXPECT_EQ(asker.failures, 2);
  // The message is read from the screen text after these steps, not directly after the request.
  g.game.world.Step(2);
  const engine::Text* info = g.game.Registry().InformationTextController->GetSceneReferences()._informationText.Get();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetText(), AdvertisementController::kNoFillText);
  // The wait began with the load failure. After 9.8 seconds and the two short steps it is still
  // open, and the next 0.3 seconds carry it past 10.
  g.game.world.StepSeconds(9.8);
  EXPECT_TRUE(g.Ads().IsRewardedReloadWaitPending());
  g.game.world.StepSeconds(0.3);
  EXPECT_FALSE(g.Ads().IsRewardedReloadWaitPending());

  // A hidden rewarded video opens a 1-second wait; the mediation's rewarded events raise neither
  // the reward nor the close.
  int rewarded = 0, closed = 0;
  g.Ads().OnRewardedAdRewarded.Subscribe([&] { ++rewarded; });
  g.Ads().OnRewardedAdClosed.Subscribe([&] { ++closed; });
  // The events come without ad information here, and the handlers must cope: the close line then
  // names the network as Unknown.
  g.Mediation().RewardedDisplayed().Invoke("coin_mfzs", std::nullopt);
  EXPECT_EQ(asker.opens, 1);
  // The reward event is logged, as the count below shows, but the reward listeners stay silent.
  g.Mediation().RewardedReceivedReward().Invoke("coin_mfzs", platform::AdMediationReward{"coins", 1}, std::nullopt);
  g.Mediation().RewardedHidden().Invoke("coin_mfzs", std::nullopt);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(g.Ads().IsRewardedReloadWaitPending());
  g.game.world.StepSeconds(1.1);
  EXPECT_FALSE(g.Ads().IsRewardedReloadWaitPending());
  EXPECT_EQ(g.game.SupportLinesContaining("MAXRewardedVideoOnAdReceivedRewardEvent"), 1);
  EXPECT_EQ(
      g.game.SupportLinesContaining("MAXRewardedVideoOnAdClosedEvent -> AdUnitId: coin_mfzs - Network Name: Unknown"),
      1);
}

// Every kind of revenue event is sent every kind of value. Missing, negative, NaN and infinite
// revenue must leave the totals alone: a single NaN or infinity added to a stored sum would spoil
// it for good.
TEST(AdMediationPathTest, RevenueAddsToTheThreeLifetimeValuesAndOddRevenueAddsNothing) {
  MediatedGame g;
  UserController& user = g.game.User();
  struct Case {
    const char* label;
    std::optional<AdMediationAdInfo> info;
    float added;
  };
  // Just one row adds anything. It is sent through three events, and 3 times 0.25 gives the 0.75
  // expected at the end.
  const Case cases[] = {
      {"no ad info", std::nullopt, 0.0f},
      {"a revenue", AdMediationAdInfo{"AdMob", "x", 0.25}, 0.25f},
      {"negative", AdMediationAdInfo{"AdMob", "x", -3.0}, 0.0f},
      {"not a number", AdMediationAdInfo{"AdMob", "x", std::numeric_limits<double>::quiet_NaN()}, 0.0f},
      {"infinite", AdMediationAdInfo{"AdMob", "x", std::numeric_limits<double>::infinity()}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The banner, interstitial and rewarded events must all feed the same three totals, so they
    // run through the same checks.
    for (auto* event : {&g.Mediation().BannerRevenuePaid(), &g.Mediation().InterstitialRevenuePaid(),
                        &g.Mediation().RewardedRevenuePaid()}) {
      // Read again before each event, so every check sees the effect of that event alone.
      const float total = user.GetTotalLifeTimeValue();
      const float ad = user.GetTotalAdLifeTimeValue();
      const float current = user.GetCurrentAdLifeTimeValue();
      event->Invoke("unit", c.info);
      EXPECT_FLOAT_EQ(user.GetTotalLifeTimeValue(), total + c.added);
      EXPECT_FLOAT_EQ(user.GetTotalAdLifeTimeValue(), ad + c.added);
      EXPECT_FLOAT_EQ(user.GetCurrentAdLifeTimeValue(), current + c.added);
      EXPECT_TRUE(std::isfinite(user.GetTotalLifeTimeValue()));
    }
  }
  // Without the analytics service the current value is never reset.
  EXPECT_FLOAT_EQ(user.GetCurrentAdLifeTimeValue(), 0.75f);
}

// The readers are asked in three situations: no information, complete information and a service
// that throws. The first and last give the same fallbacks, Unknown for names and 0.0 for revenue.
TEST(AdMediationPathTest, TheAdInfoReadersFallBackToUnknownWithTheirWarnings) {
  StartedGame game;
  AdvertisementController& ads = game.Ads();
  auto& m = game.Mediation();
  EXPECT_EQ(ads.GetNetworkNameFromMaxWithAdUnitId("level_win"), "Unknown");
  EXPECT_EQ(ads.GetRevenueFromMaxWithAdUnitId("level_win"), 0.0);
  m.SetAdInfo("level_win", AdMediationAdInfo{"Mintegral", "cid", 0.5});
  EXPECT_EQ(ads.GetNetworkNameFromMaxWithAdUnitId("level_win"), "Mintegral");
  EXPECT_EQ(ads.GetCreativeIdentifierFromMaxWithAdUnitId("level_win"), "cid");
  EXPECT_EQ(ads.GetRevenueFromMaxWithAdUnitId("level_win"), 0.5);
  // From here on the lookup throws for this unit, and the readers must catch that, warn and fall
  // back, although proper information was set before.
  m.SetAdInfoThrows("level_win");
  EXPECT_EQ(ads.GetNetworkNameFromMaxWithAdUnitId("level_win"), "Unknown");
  EXPECT_EQ(ads.GetCreativeIdentifierFromMaxWithAdUnitId("level_win"), "Unknown");
  EXPECT_EQ(ads.GetRevenueFromMaxWithAdUnitId("level_win"), 0.0);
  EXPECT_TRUE(game.world.HasLog("Can't detect network name!"));
  EXPECT_TRUE(game.world.HasLog("Can't detect creative identifier!"));
  EXPECT_TRUE(game.world.HasLog("Can't detect revenue!"));
}

// An interstitial needs level 3 or higher, ads not removed and at least 30 seconds since the last
// one.
TEST(AdMediationPathTest, TheInterstitialShowTestFollowsLevelAdsAndFrequency) {
  StartedGame game;
  AdvertisementController& ads = game.Ads();
  UserController& user = game.User();
  // Taken once and reused, as the loop does not step the world.
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();
  struct Case {
    int level;
    bool adsRemoved;
    int lastWatchAgo;
    bool available;
  };
  // The rows sit on the limits: level 2 fails and 3 passes with the same 100 seconds, removed ads
  // turn that pass into a refusal, and 29 seconds is too short while exactly 30 is enough.
  const Case cases[] = {
      {2, false, 100, false}, {3, false, 100, true}, {3, true, 100, false}, {5, false, 29, false}, {5, false, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    user.SetUserLevel(c.level);
    user.SetAdsRemoved(c.adsRemoved);
    // Writes the last watch time straight into the preferences, so the age of the last ad is set
    // without waiting.
    engine::Preferences::SetInt(AdvertisementController::kLastAdWatchTimeKey, now - c.lastWatchAgo);
    EXPECT_EQ(ads.IsInterstitialShowAvailable(), c.available);
  }
}

TEST(AdMediationPathTest, DestroyBannerClearsItsFlags) {
  StartedGame game;
  game.Ads().ShowBanner();
  // The flag has to be set first, or its being false after the destroy would prove nothing.
  ASSERT_TRUE(game.Ads().IsBannerShown);
  game.Ads().DestroyBanner();
  EXPECT_FALSE(game.Ads().IsBannerShown);
}

}  // namespace
