#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigController.h"
#include "game/core/InformationTextController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/monetisation/RewardedVideoLimitUI.h"
#include "testing/MonetisationTestSupport.h"
#include "testing/TempDir.h"

using namespace orvane;
using platform::ChannelAdResult;
using testing_support::StartedGame;
using testing_support::WorldOptions;

namespace {

// Milliseconds in a second: ad durations and the clock's fine setting are in milliseconds, while
// the controller's open time and the 20 s rule are in whole seconds.
constexpr std::int64_t kSecond = 1000;

// A paying screen that follows the rewarded-video contract: it grants on the close when the
// reward came, or when 20 s or more passed since the video opened.
class WatchingScreen {
 public:
  // Use one screen object per video: heard, granted, done and the watched flag are never reset.
  // The handlers capture this and no destructor removes them, so the screen must live until its
  // close or failure has come.
  explicit WatchingScreen(StartedGame& game) : _game(game), _ads(game.Ads()) {}

  // Subscribes before it asks for the video, since a request without an ad raises the failure
  // inside ShowRewardedVideo; a later subscription would miss it and done would stay false.
  void Show(const std::string& placement) {
    _rewarded = _ads.OnRewardedAdRewarded.Subscribe([this] {
      heard.push_back("Rewarded");
      _watched = true;
      // Only the reward handler leaves here; the close must still be heard, as the grant is
      // decided there. The close then removes this subscription a second time, so the event has to
      // accept that.
      _ads.OnRewardedAdRewarded.Unsubscribe(_rewarded);
    });
    _closed = _ads.OnRewardedAdClosed.Subscribe([this] {
      heard.push_back("Closed");
      Unsubscribe();
      const int now = _game.Registry().TimeController->GetClientUTCTimestamp();
      // The difference is in whole device UTC seconds and the bound is inclusive: without a
      // reward, 20 s gives 20 >= 20 and grants, 19 s does not. With a reward the time plays no
      // part.
      granted = _watched || now - _ads.LastRewardedOpenTime >= AdvertisementController::kWatchedSeconds;
      done = true;
    });
    // A failure ends the wait but leaves granted false. No close follows it, so this handler has
    // to remove the other two as well.
    _failed = _ads.OnRewardedAdFailed.Subscribe([this] {
      heard.push_back("Failed");
      Unsubscribe();
      done = true;
    });
    _ads.ShowRewardedVideo(placement);
  }

  std::vector<std::string> heard;
  bool granted = false;
  bool done = false;

 private:
  void Unsubscribe() {
    _ads.OnRewardedAdRewarded.Unsubscribe(_rewarded);
    _ads.OnRewardedAdClosed.Unsubscribe(_closed);
    _ads.OnRewardedAdFailed.Unsubscribe(_failed);
  }

  StartedGame& _game;
  AdvertisementController& _ads;
  engine::Subscription _rewarded, _closed, _failed;
  bool _watched = false;
};

// Moves the clock to the next whole second, so a video's open time is exact.
void AlignToSecond(StartedGame& game) {
  // Rounds down to a second and adds one, so the clock always moves forward: 12,345 ms becomes
  // 13,000 ms, and so does 12,000 ms. Without it, a fraction left in the open time could let a 19
  // s video, closed a frame late, count as 20 s.
  const std::int64_t now = game.world.Clock().UtcNowMilliseconds();
  game.world.Clock().SetUtcMilliseconds((now / kSecond + 1) * kSecond);
}

TEST(AdvertisementControllerTest, AScreenGrantsWhenRewardedOrAfterTwentySeconds) {
  struct Case {
    std::int32_t result;
    std::int64_t durationMs;
    std::vector<std::string> heard;
    bool granted;
  };
  // The two successes show that a reward pays whatever the length, even at 5 s, below the 20 s
  // bound. The two failures stand on either side of that bound, where only the time since opening
  // decides.
  const Case cases[] = {
      {ChannelAdResult::Success, 30 * kSecond, {"Rewarded", "Closed"}, true},
      {ChannelAdResult::Success, 5 * kSecond, {"Rewarded", "Closed"}, true},
      {ChannelAdResult::Failed, 20 * kSecond, {"Closed"}, true},
      {ChannelAdResult::Failed, 19 * kSecond, {"Closed"}, false},
  };
  StartedGame game;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.result) + " after " + std::to_string(c.durationMs) + " ms");
    game.AdService().ScriptNextResult("level_win_mfzs", c.result);
    game.AdService().SetAdDurationMilliseconds("level_win_mfzs", c.durationMs);
    AlignToSecond(game);
    WatchingScreen screen(game);
    screen.Show("level_win_mfzs");
    // Read before the first step, so the open time must be stamped during the show call itself and
    // not when the ad reports back.
    EXPECT_EQ(game.Ads().LastRewardedOpenTime, static_cast<int>(game.world.Clock().UtcNowSeconds()));
    ASSERT_TRUE(game.world.StepUntil([&] { return screen.done; }, 60 * 60));
    EXPECT_EQ(screen.heard, c.heard);
    EXPECT_EQ(screen.granted, c.granted);
  }
  EXPECT_EQ(game.SupportLinesContaining("[AdvertisementController] Show Rewarded Ad From -> level_win_mfzs"), 4);
}

// The limit is used by exact placement name: a capital letter or a trailing space is enough to
// leave it alone. The limit runs 10, 9, 8, 7 over the first three cases and then stays at 7.
TEST(AdvertisementControllerTest, OnlyTheFreeGoldPlacementsUseTheDailyLimit) {
  StartedGame game;
  UserController& user = game.User();
  ASSERT_EQ(user.GetRewardedVideoRemainingLimit(), 10);
  game.AdService().SetAdDurationMilliseconds(kSecond);
  struct Case {
    const char* placement;
    std::int32_t result;
    int limitAfter;
  };
  // clang-format off
  const Case cases[] = {
      {"coin_mfzs", ChannelAdResult::Failed, 9},  // a failed video still uses one
      {"coin_mfzs", ChannelAdResult::Success, 8},
      {"EndGameFreeGold", ChannelAdResult::Success, 7},
      {"level_win_mfzs", ChannelAdResult::Success, 7},
      {"Coin_mfzs", ChannelAdResult::Success, 7},
      {"coin_mfzs ", ChannelAdResult::Success, 7},
  };
  // clang-format on
  int shows = user.GetRewardedVideoShowCountPerDay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    game.AdService().ScriptNextResult(c.placement, c.result);
    WatchingScreen screen(game);
    screen.Show(c.placement);
    ASSERT_TRUE(game.world.StepUntil([&] { return screen.done; }, 600));
    EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), c.limitAfter);
    // Unlike the limit, the daily show count rises by one for every placement in the table, and
    // for the failed video too.
    EXPECT_EQ(user.GetRewardedVideoShowCountPerDay(), ++shows);
  }
  // At 0 the video still shows (screens hide their button), and the limit stays 0.
  user.SetRewardedVideoRemainingLimit(0);
  WatchingScreen screen(game);
  screen.Show("coin_mfzs");
  ASSERT_TRUE(game.world.StepUntil([&] { return screen.done; }, 600));
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"Rewarded", "Closed"}));
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), 0);
}

TEST(AdvertisementControllerTest, NoFillRaisesTheFailureAndShowsTheText) {
  StartedGame game;
  game.AdService().SetReady("coin_mfzs", false);
  const int shows = game.User().GetRewardedVideoShowCountPerDay();
  EXPECT_FALSE(game.Ads().IsRewardedVideoLoaded());
  WatchingScreen screen(game);
  screen.Show("coin_mfzs");
  // Checked before any step: the failure arrives within the call, so a screen can free its button
  // in the same frame.
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"Failed"}));
  game.world.Step(2);
  const engine::Text* info = game.Registry().InformationTextController->GetSceneReferences()._informationText.Get();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetText(), "广告未填充,请稍候重试");
  EXPECT_TRUE(info->GetGameObject()->ActiveInHierarchy());
  // A request that opens nothing must leave no trace: the open time, the limit, the show count and
  // the freeze marker stay as they were. A moved open time would disturb the 20 s rule, and a
  // spent limit would charge the player for a video never seen.
  EXPECT_EQ(game.Ads().LastRewardedOpenTime, 0);
  EXPECT_EQ(game.User().GetRewardedVideoRemainingLimit(), 10);
  EXPECT_EQ(game.User().GetRewardedVideoShowCountPerDay(), shows);
  EXPECT_FALSE(engine::Preferences::HasKey("AdvertisementFreezeStatus"));
  EXPECT_EQ(game.AdService().OpenCount("coin_mfzs"), 0);
}

// The channel's ad service of a phone whose video stops being ready right after the first
// readiness test.
class ReadyOnceAdService final : public platform::ChannelAdService {
 public:
  // The post-increment makes only the first question true: 0 == 0, then 1 == 0 and so on.
  // Placements are not told apart, so a question about another placement would use up the one
  // positive answer.
  bool IsReady(const std::string&) override { return askedBefore++ == 0; }
  // Counts the call and drops the callback, so a video opened through this service would never
  // close. The test relies on Open not being reached.
  void Open(const std::string&, platform::ChannelAdCallback) override { ++opens; }
  void OpenNative(const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void Close(const std::string&) override {}
  bool IsOpenInLevel(const std::string&, std::int32_t) override { return true; }
  void DeliverCompletions() override {}
  int askedBefore = 0;
  int opens = 0;
};

TEST(AdvertisementControllerTest, AVideoThatStopsBeingReadyBetweenTheTwoTestsStillFails) {
  StartedGame game;
  auto flaky = std::make_shared<ReadyOnceAdService>();
  // Installed after the game has started, so that readiness questions asked during start-up cannot
  // use up the single positive answer. For the same reason nothing may ask for readiness between
  // here and the show call.
  platform::ChannelAdService::SetCurrent(flaky);
  WatchingScreen screen(game);
  screen.Show("coin_mfzs");
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"Failed"})) << "the screen's click guard is released";
  EXPECT_EQ(flaky->opens, 0);
  EXPECT_FALSE(engine::Preferences::HasKey("AdvertisementFreezeStatus"));
}

TEST(AdvertisementControllerTest, TheEndGameVideoStoresTheReviveDayEvenWhenItFails) {
  StartedGame game;
  game.AdService().ScriptNextResult("EndGame", ChannelAdResult::Failed);
  game.AdService().SetAdDurationMilliseconds(kSecond);
  WatchingScreen screen(game);
  screen.Show("EndGame");
  // Compared before the world is stepped, which proves the day is stored when the video opens.
  // Waiting for the close would not show that a failed video uses up the day as well.
  EXPECT_EQ(game.User().GetRewardedReviveLastWatchDay(), game.Registry().TimeController->GetPassedDaysUntilNow());
  ASSERT_TRUE(game.world.StepUntil([&] { return screen.done; }, 600));
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"Closed"}));
}

TEST(AdvertisementControllerTest, TheFreezeMarkerLastsWhileTheVideoIsOpen) {
  StartedGame game;
  game.AdService().SetAdDurationMilliseconds(10 * kSecond);
  WatchingScreen screen(game);
  screen.Show("coin_mfzs");
  EXPECT_EQ(engine::Preferences::GetInt("AdvertisementFreezeStatus"), 1);
  EXPECT_EQ(engine::Preferences::GetString("AdvertisementFreezeAdType"), "RewardedVideo");
  // The network name and creative identifier are filled by the mediation path only, so for a
  // channel video just the presence of these two keys is tested.
  EXPECT_TRUE(engine::Preferences::HasKey("AdvertisementFreezeNetworkName"));
  EXPECT_TRUE(engine::Preferences::HasKey("AdvertisementFreezeCreativeIdentifier"));
  ASSERT_TRUE(game.world.StepUntil([&] { return screen.done; }, 60 * 20));
  for (const char* key : {"AdvertisementFreezeStatus", "AdvertisementFreezeAdType", "AdvertisementFreezeNetworkName",
                          "AdvertisementFreezeCreativeIdentifier"}) {
    EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  }
  // StepUntil returns as soon as the screen is done, so the clock still stands at the closing
  // second. Both watch stamps must equal it, which an opening time 10 s earlier would not.
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();
  EXPECT_EQ(engine::Preferences::GetInt("LastAdWatchTime"), now);
  EXPECT_EQ(engine::Preferences::GetInt("LastRewardedVideoWatchTime"), now);
}

// A run that ends while a video is open leaves the marker; the next start-up deletes it and
// reports nothing.
TEST(AdvertisementControllerTest, AMarkerLeftByAnEndedRunIsDeletedAtTheNextStartUp) {
  // Declared outside the inner block so that both runs share one data folder; the preferences
  // written by the first run are what the second one finds.
  testing_support::TempDir data("orvane-ad-marker");
  {
    // The 60 s video is still open after five steps, and leaving this block ends the run. The
    // close never comes, so the marker is not deleted by the normal path.
    StartedGame game(WorldOptions{.dataDir = data.Path().string()});
    game.AdService().SetAdDurationMilliseconds(60 * kSecond);
    game.Ads().ShowRewardedVideo("coin_mfzs");
    game.world.Step(5);
  }
  bool markerAtStart = false;
  int events = 0;
  // This callback runs during construction, before start-up deletes the marker; that is why it can
  // still read 1. It subscribes that early so that an event raised by the clean-up would be
  // counted. The two captured variables are declared before the game and so outlive the handlers.
  StartedGame game(WorldOptions{.dataDir = data.Path().string()}, [&](StartedGame&) {
    markerAtStart = engine::Preferences::GetInt("AdvertisementFreezeStatus") == 1;
    AdvertisementController& ads = *ControllerManager::Instance()->AdvertisementController;
    for (engine::Event<>* event : {&ads.OnRewardedAdClosed, &ads.OnRewardedAdRewarded, &ads.OnRewardedAdFailed}) {
      event->Subscribe([&] { ++events; });
    }
  });
  EXPECT_TRUE(markerAtStart);
  EXPECT_FALSE(engine::Preferences::HasKey("AdvertisementFreezeStatus"));
  EXPECT_FALSE(engine::Preferences::HasKey("AdvertisementFreezeAdType"));
  EXPECT_EQ(events, 0);
  EXPECT_EQ(game.User().GetRewardedVideoShowCountPerDay(), 0);
}

TEST(AdvertisementControllerTest, InterstitialsNeedLevelFourTheChannelGateAndAds) {
  StartedGame game;
  UserController& user = game.User();
  auto& service = game.AdService();
  // Level 3 is the last level without interstitials. The level is tested before the channel's
  // gate, so the list of gate questions stays empty.
  user.SetUserLevel(3);
  game.Ads().ShowInterstitial("level_win");
  EXPECT_EQ(service.OpenCount("level_win"), 0);
  EXPECT_TRUE(service.LevelGateQuestions().empty()) << "level 3 does not even ask the channel";

  user.SetUserLevel(4);
  game.Ads().ShowInterstitial("level_win");
  EXPECT_EQ(service.OpenCount("level_win"), 1);
  EXPECT_EQ(service.LevelGateQuestions().back(), (std::pair<std::string, std::int32_t>{"level_win", 4}));
  EXPECT_FALSE(game.Ads().IsInterstitialShown) << "the channel reports nothing for interstitials";

  // A gate of 5 refuses level 4 although the controller's own level rule passes. The gate is then
  // put back to 0, so that only the removed ads can explain the last refusal.
  service.SetLevelGate("level_win", 5);
  game.Ads().ShowInterstitial("level_win");
  EXPECT_EQ(service.OpenCount("level_win"), 1);
  service.SetLevelGate("level_win", 0);
  user.SetAdsRemoved(true);
  game.Ads().ShowInterstitial("level_win");
  EXPECT_EQ(service.OpenCount("level_win"), 1);
}

TEST(AdvertisementControllerTest, AfterAdsAreRemovedBannerAndNativeStayOffButStillClose) {
  StartedGame game;
  AdvertisementController& ads = game.Ads();
  auto& service = game.AdService();
  // The menu's pager shows the banner when it arranges itself.
  EXPECT_TRUE(ads.IsBannerShown);
  EXPECT_EQ(service.OpenCount("banner"), 1);
  ads.HideBanner();
  ads.ShowBanner();
  ads.ShowNative();
  EXPECT_TRUE(ads.IsBannerShown);
  EXPECT_TRUE(service.IsShowing("banner"));
  EXPECT_TRUE(service.IsShowing("load_msg"));
  // One line comes from the menu's pager and one from the ShowBanner call above; hiding in between
  // writes no such line.
  EXPECT_EQ(game.SupportLinesContaining("[AdvertisementController] Show Banner Ad"), 2);

  // Bought through the channel: the reward removes the ads and hides the banner.
  game.Purchases().BuyProduct(ProductTypes::RemoveAds);
  game.world.Step(1);
  EXPECT_TRUE(ads.IsAdsRemoved());
  EXPECT_FALSE(ads.IsBannerShown);
  EXPECT_FALSE(service.IsShowing("banner"));

  ads.ShowBanner();
  ads.ShowNative();
  EXPECT_FALSE(ads.IsBannerShown);
  EXPECT_FALSE(service.IsShowing("banner"));
  EXPECT_EQ(service.OpenCount("banner"), 2);
  EXPECT_EQ(service.OpenCount("load_msg"), 1);
  // Remembers the length of the request list so that the two closing calls can be found behind it.
  // Both must reach the channel even with ads removed, or an ad opened before the purchase could
  // stay on screen.
  const std::size_t requests = service.Requests().size();
  ads.HideBanner();
  ads.CloseNative();
  ASSERT_EQ(service.Requests().size(), requests + 2);
  EXPECT_EQ(service.Requests()[requests].placement, "banner");
  EXPECT_EQ(service.Requests()[requests + 1].placement, "load_msg");
  EXPECT_FALSE(service.IsShowing("load_msg"));
  EXPECT_TRUE(ads.IsRewardedVideoLoaded()) << "rewarded videos stay";
}

TEST(AdvertisementControllerTest, TheBannerWaitsForACrossPromotionAndForItsSwitch) {
  StartedGame game;
  AdvertisementController& ads = game.Ads();
  // The menu's pager has shown the banner once; what follows comes on top of that.
  ads.HideBanner();
  const int shown = game.AdService().OpenCount("banner");
  // The two obstacles differ. During a cross promotion the wish for a banner is still recorded in
  // IsBannerShown and only the opening is held back; with the configuration switch off not even
  // the wish is recorded. HideBanner between them clears the flag, so the second result is not
  // left over from the first.
  game.Registry().CrossPromotionController->IsCrossPromotionShowing = true;
  ads.ShowBanner();
  EXPECT_TRUE(ads.IsBannerShown);
  EXPECT_EQ(game.AdService().OpenCount("banner"), shown);
  game.Registry().CrossPromotionController->IsCrossPromotionShowing = false;
  ads.HideBanner();
  game.Registry().ConfigController->IsBannerActive = false;
  ads.ShowBanner();
  EXPECT_FALSE(ads.IsBannerShown);
  EXPECT_EQ(game.AdService().OpenCount("banner"), shown);
}

TEST(AdvertisementControllerTest, TheDayRulesRefillAndResetOnTheLocalDay) {
  StartedGame game;
  UserController& user = game.User();
  TimeController& time = *game.Registry().TimeController;
  const int today = time.GetPassedDaysUntilNow();
  EXPECT_EQ(user.GetRewardedVideoRemainingLimitCheckDay(), today);
  EXPECT_EQ(game.SupportLinesContaining("Reset Daily Rewarded Video Check. Passed Days: " + std::to_string(today) +
                                        " - Check Days: 0"),
            1);
  // The check line and the refill line.
  EXPECT_EQ(game.SupportLinesContaining("INFO [AdvertisementController] Reset Daily Rewarded Video"), 2);
  // Each counter writes a check line and a reset line, and both contain the searched start, hence
  // 2. The check day of 0 is that of a new profile, so the first menu start already resets it.
  for (const std::string counter : {"Rewarded Video Show Count Per Day", "Interstitial Show Count Per Day"}) {
    EXPECT_EQ(game.SupportLinesContaining("Reset " + counter + " Check. Passed Days: " + std::to_string(today) +
                                          " - Check Days: 0"),
              1);
    EXPECT_EQ(game.SupportLinesContaining("] Reset " + counter), 2);
  }

  // A check day five days ahead (the clock went back): tomorrow, limit unchanged.
  user.SetRewardedVideoRemainingLimitCheckDay(today + 5);
  user.SetRewardedVideoRemainingLimit(3);
  user.SetRewardedVideoShowCountPerDay(4);
  user.SetInterstitialShowCountPerDay(6);
  ASSERT_TRUE(game.OpenMenuAgain());
  // A check day too far ahead is pulled back to tomorrow, so a clock set back cannot block the
  // refill for long. With today as T, T+5 becomes T+1.
  EXPECT_EQ(user.GetRewardedVideoRemainingLimitCheckDay(), today + 1);
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), 3);
  EXPECT_EQ(user.GetRewardedVideoShowCountPerDay(), 4);

  game.world.Clock().AdvanceSeconds(86400);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), 3) << "tomorrow is not after the check day";
  // The show counters kept T as their check day, so at T+1 a day has passed and they are zeroed.
  // The limit's check day is T+1 itself, so its refill has to wait for T+2, where it returns to
  // 10.
  EXPECT_EQ(user.GetRewardedVideoShowCountPerDay(), 0);
  EXPECT_EQ(user.GetInterstitialShowCountPerDay(), 0);
  EXPECT_EQ(user.GetInterstitialShowCountPerDayCheckDay(), today + 1);

  game.world.Clock().AdvanceSeconds(86400);
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), 10);
  EXPECT_EQ(user.GetRewardedVideoRemainingLimitCheckDay(), today + 2);
}

TEST(AdvertisementControllerTest, TheRemainingTimeCountsToLocalMidnightAndRefillsAfterIt) {
  StartedGame game;
  game.world.Clock().SetFixedOffset(8 * 3600);
  // 23:59:30 local time, eight hours east of UTC.
  const std::int64_t localDay = game.world.Clock().UtcNowSeconds() / 86400 + 1;
  // The first two terms are the wanted local time, 86,370 s being 23:59:30; taking off the 28,800
  // s offset turns it into UTC. The day after the current one is used so that the clock never
  // moves backwards.
  game.world.Clock().SetUtcSeconds(localDay * 86400 + 86370 - 8 * 3600);
  UserController& user = game.User();
  AdvertisementController& ads = game.Ads();
  // Runs the rule for the new day first. Otherwise the query below would find a changed day and
  // refill the limit that is set to 0 next.
  ads.ResetRewardedVideoLimitIfNecessary();
  user.SetRewardedVideoRemainingLimit(0);
  EXPECT_EQ(ads.GetRewardedVideoLimitRemainingTime(), 30);
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), 0);

  game.world.Clock().AdvanceSeconds(31);
  // It is now 00:00:01 local time, and 86,400 - 1 gives 86,399. The query itself runs the refill,
  // so it has to come before the limit is read.
  EXPECT_EQ(ads.GetRewardedVideoLimitRemainingTime(), 86399);
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), 10);
}

TEST(AdvertisementControllerTest, InterstitialBookkeepingForCrossPromotionAndMediation) {
  StartedGame game;
  AdvertisementController& ads = game.Ads();
  std::vector<std::string> heard;
  ads.OnInterstitialAdOpened.Subscribe([&] { heard.push_back("opened"); });
  ads.OnInterstitialAdClosed.Subscribe([&] { heard.push_back("closed"); });
  // Moves the time away from start-up, so a watch stamp that equals the present time must have
  // been written by the close.
  game.world.Clock().AdvanceSeconds(100);
  ads.TriggerOnInterstitialAdOpened();
  EXPECT_TRUE(ads.IsInterstitialShown);
  ads.TriggerOnInterstitialAdClosed();
  EXPECT_FALSE(ads.IsInterstitialShown);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_EQ(game.User().GetInterstitialShowCountPerDay(), 1);
  EXPECT_EQ(engine::Preferences::GetInt("LastAdWatchTime"), game.Registry().TimeController->GetClientUTCTimestamp());
}

TEST(AdvertisementControllerTest, TheAdaptiveBannerSwitchActsOnlyForItsGroupAndOnce) {
  StartedGame game;
  AdvertisementController& ads = game.Ads();
  auto& mediation = game.Mediation();
  ads.SwitchToAdaptiveBannerIfNecessary();
  EXPECT_TRUE(mediation.CreatedBanners().empty()) << "A/B value 0";

  game.User().SetAdaptiveBannerLatestABStatus(1);
  ads.SwitchToAdaptiveBannerIfNecessary();
  ASSERT_EQ(mediation.CreatedBanners().size(), 1u);
  const auto* banner = mediation.LatestBanner("banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->position, platform::AdMediationBannerPosition::BottomCenter);
  EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
  EXPECT_EQ(banner->backgroundColor, (platform::AdMediationColor{255, 255, 255, 0}));
  // The switch destroys before it creates, and logs so even though no mediation banner existed
  // yet.
  EXPECT_TRUE(game.world.HasLog("Destroying Banner!"));
  EXPECT_TRUE(game.world.HasLog("Creating Banner! Is Adaptive -> True"));
  ads.SwitchToAdaptiveBannerIfNecessary();
  EXPECT_EQ(mediation.CreatedBanners().size(), 1u) << "once an adaptive banner exists, nothing more";

  // The loaded banner shows itself; its handler then leaves. (The menu's pager showed the banner
  // once before.)
  const int shown = game.AdService().OpenCount("banner");
  // The mediation's loaded event makes the controller open the channel's banner. Its handler
  // unsubscribes after the first time, so the second event neither opens a banner nor writes a
  // line. Without ad info both names read Unknown.
  mediation.RaiseBannerLoaded("banner", std::nullopt);
  EXPECT_TRUE(ads.IsBannerShown);
  EXPECT_EQ(game.AdService().OpenCount("banner"), shown + 1);
  mediation.RaiseBannerLoaded("banner", std::nullopt);
  EXPECT_EQ(game.AdService().OpenCount("banner"), shown + 1);
  EXPECT_EQ(game.SupportLinesContaining(
                "MAXBannerOnAdLoadedEvent -> banner - Network -> Unknown - Creative Identifier -> Unknown"),
            1);
}

TEST(AdvertisementControllerTest, WithBannersOffTheBannerIsTriedAgainEveryThreeSeconds) {
  StartedGame game;
  game.User().SetAdaptiveBannerLatestABStatus(1);
  game.Registry().ConfigController->IsBannerActive = false;
  game.Ads().SwitchToAdaptiveBannerIfNecessary();
  // The switch is called only once; everything after it comes from the waiting retry. The try at 3
  // s finds banners off and waits again. Banners are turned on at 4 s, 5.9 s is still too early,
  // and at 6.1 s the try due at 6 s has created the banner.
  game.world.StepSeconds(4);
  EXPECT_TRUE(game.Mediation().CreatedBanners().empty());
  game.Registry().ConfigController->IsBannerActive = true;
  game.world.StepSeconds(1.9);
  EXPECT_TRUE(game.Mediation().CreatedBanners().empty()) << "the next try is at 6 s";
  game.world.StepSeconds(0.2);
  EXPECT_EQ(game.Mediation().CreatedBanners().size(), 1u);
}

TEST(RewardedVideoLimitUITest, TheLabelShowsTheRemainingLimitAndFollowsIt) {
  StartedGame game;
  engine::GameObject* go = engine::GameObject::CreateUI("RewardedVideoLimit", nullptr);
  auto* text = go->AddComponent<engine::Text>();
  auto* label = go->AddComponent<RewardedVideoLimitUI>();
  label->SetSceneReferences({text});
  game.world.Step(1);
  EXPECT_EQ(text->GetText(), "10");
  game.Ads().DecreaseRewardedVideoLimit();
  // No step lies between the decrease and this check, so the label must follow the change at once
  // and not through a per-frame update.
  EXPECT_EQ(text->GetText(), "9");
  engine::Destroy(go);
  // Lets the destruction take effect before the next decrease. The label must have stopped
  // listening by then, while the limit itself goes on from 9 to 8.
  game.world.Step(1);
  game.Ads().DecreaseRewardedVideoLimit();  // no label any more: nothing breaks
  EXPECT_EQ(game.User().GetRewardedVideoRemainingLimit(), 8);
}

}  // namespace
