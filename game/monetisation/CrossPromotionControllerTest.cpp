/*
 * Runs the promotion controller inside a whole started game, so that the ad controller, menu pager
 * and banner react to a promotion as they would in play. A fixture puts a configuration into the
 * config controller and raises its fetched event; the tests then start a video, directly or
 * through the ad controller, step simulated time and tap the overlay's buttons. Results are read
 * from the overlay's parts, the ad events and the user's daily counts. The download cache has its
 * own fixture, which serves the video over loopback HTTP. Many waits end just before or after a
 * limit, so they depend on the controller's durations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiTestSupport.h"
#include "game/core/ConfigController.h"
#include "game/menu/MenuUI.h"
#include "game/monetisation/CrossPromotionController.h"
#include "platform/ads/VideoPlayer.h"
#include "platform/device/SimulatedSystemActions.h"
#include "testing/LocalHttpServer.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::StartedGame;

namespace {

// The clip's length is built into the waits for the rewarded countdown and for the 80 % mark, so a
// clip of another length needs those recomputed.
constexpr const char* kGardenId = "orvane_garden_trailer";  // a packaged clip of 15 s

// Serialises a real CrossPromotionDTO instead of spelling out JSON, so the field names cannot
// drift from the ones the record uses. The two store links differ, which lets a test tell which
// one was opened.
std::string ConfigJson(const std::string& videoId, const std::string& videoUrl = "", int updateTimestamp = 1) {
  CrossPromotionDTO dto;
  dto.gameId = "garden";
  dto.videoId = videoId;
  dto.videoURL = videoUrl;
  dto.googlePlayURL = "market://details?id=com.vexo.garden";
  dto.googlePlayURLRewardedVideo = "market://details?id=com.vexo.garden&referrer=rewarded";
  dto.updateTimestamp = updateTimestamp;
  return engine::ToJson(dto);
}

// The started game with a configured promotion, as the configuration service would give it.
struct PromotedGame {
  // The settings are written before the event is raised, because the event is what makes the
  // controller parse them. With the default dailyRewarded of 0 no rewarded video is forced, so a
  // promotion appears only when a test asks for it or the ad controller falls back to it.
  explicit PromotedGame(const std::string& videoId = kGardenId, int dailyRewarded = 0) {
    ConfigController& config = *game.Registry().ConfigController;
    config.CrossPromotionConfig = ConfigJson(videoId);
    config.CrossPromotionRewardedDailyForceToShowCount = dailyRewarded;
    config.OnRemoteConfigFetched.Invoke();
    // Past the delay after the start-up's rewarded stamp.
    game.world.Clock().AdvanceSeconds(7);
    game.world.Step();
  }
  CrossPromotionController& Promotion() { return *game.Registry().CrossPromotionController; }
  const CrossPromotionController::SceneReferences& Overlay() { return Promotion().GetSceneReferences(); }
  // Looks at the whole hierarchy, so a part under a hidden parent counts as hidden. An unset
  // reference also gives false, so a check that a part is hidden says little unless the same part
  // is seen shown at some point.
  template <class T>
  static bool Shown(const engine::Ref<T>& part) {
    return part.Get() != nullptr && part->GetGameObject()->ActiveInHierarchy();
  }
  // Taps the part's rectangle through the world instead of calling the click handler, so the
  // wiring from the button to the controller is tested too.
  void TapPart(engine::Component* part) { testing_support::Tap(game.world, part->GetGameObject()->GetRectTransform()); }
  StartedGame game;
};

TEST(CrossPromotionControllerTest, WithoutAConfigurationEveryTestIsFalseAndNothingShows) {
  StartedGame game;
  CrossPromotionController& promotion = *game.Registry().CrossPromotionController;
  // A count of 1 would force the promotion on the first rewarded video of the day, so the daily
  // rewarded test below is false for lack of a configuration and not because of a zero count.
  game.Registry().ConfigController->CrossPromotionRewardedDailyForceToShowCount = 1;
  game.Registry().ConfigController->OnRemoteConfigFetched.Invoke();  // the setting is empty
  // Longer than the 7 s PromotedGame waits, so the delay after the start-up's rewarded stamp
  // cannot be what makes the tests false.
  game.world.Clock().AdvanceSeconds(30);
  EXPECT_FALSE(promotion.IsCrossPromotionInterstitialLoaded());
  EXPECT_FALSE(promotion.IsCrossPromotionDailyInterstitialLoaded());
  EXPECT_FALSE(promotion.IsCrossPromotionRewardedVideoLoaded());
  EXPECT_FALSE(promotion.IsCrossPromotionDailyRewardedVideoLoaded());
  int opened = 0;
  promotion.OnCrossPromotionVideoOpened.Subscribe([&](CrossPromotionTypes) { ++opened; });
  promotion.ShowCrossPromotionInterstitial();
  promotion.ShowCrossPromotionDailyInterstitial();
  promotion.ShowCrossPromotionRewardedVideo();
  promotion.ShowCrossPromotionDailyRewardedVideo();
  // Gives an opening that is deferred to a later frame the chance to show up before the count is
  // checked.
  game.world.Step(2);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(promotion.IsCrossPromotionShowing);
  EXPECT_FALSE(promotion.GetSceneReferences()._canvasTransformParent->GetGameObject()->ActiveSelf());
}

TEST(CrossPromotionControllerTest, AHostileVideoIdLeavesThePromotionOff) {
  // The pair of 64 and 65 characters pins the length limit from both sides. Non-ASCII letters are
  // refused like any other character outside the set, and "%2e%2e" fails on its percent sign,
  // without any decoding.
  const struct {
    std::string id;
    bool taken;
  } cases[] = {
      {kGardenId, true},
      {"a-b_c.2", true},
      {"../../etc/passwd", false},
      {"a/b", false},
      {".hidden", false},
      {"", false},
      {std::string(65, 'x'), false},
      {std::string(64, 'x'), true},
      {"名字", false},
      {"C:\\x", false},
      {"a b", false},
      {"%2e%2e", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CrossPromotionController::IsPlainVideoId(c.id), c.taken);
  }
  // The same rule has to hold on the way in through the configuration event: a refused id leaves
  // no record at all, not a record with a blank id.
  PromotedGame g("../../escape");
  EXPECT_FALSE(g.Promotion().Config().has_value());
  EXPECT_FALSE(g.Promotion().IsCrossPromotionInterstitialLoaded());
  // A plain id naming no packaged clip: configured, but a show shows nothing and says so.
  PromotedGame missing("no_such_clip");
  // Being loaded depends on the configuration and not on the clip, so a missing clip comes to
  // light only when the video is shown. The ad flag must then stay false, or the game would go on
  // waiting for the close of an ad that never opened.
  ASSERT_TRUE(missing.Promotion().IsCrossPromotionInterstitialLoaded());
  missing.Promotion().ShowCrossPromotionInterstitial();
  EXPECT_FALSE(missing.Promotion().IsCrossPromotionShowing);
  EXPECT_FALSE(missing.game.Ads().IsInterstitialShown);
}

// Videos 1, 2 and 4 go to the channel and raise its open count by one each; video 3 leaves that
// count alone. All four are closed and counted for the day, but by the end of the third only two
// have been rewarded.
TEST(CrossPromotionControllerTest, TheThirdRewardedVideoOfADayIsThePromotionTheFourthAChannelAd) {
  PromotedGame g(kGardenId, 3);
  AdvertisementController& ads = g.game.Ads();
  g.game.AdService().SetAdDurationMilliseconds(1000);
  UserController& user = g.game.User();
  const int limit = user.GetRewardedVideoRemainingLimit();
  int rewarded = 0, closed = 0;
  ads.OnRewardedAdRewarded.Subscribe([&] { ++rewarded; });
  ads.OnRewardedAdClosed.Subscribe([&] { ++closed; });
  for (int video = 1; video <= 4; ++video) {
    SCOPED_TRACE(video);
    // Taken anew in each round, because the service's open count adds up over the loop.
    const int channelBefore = g.game.AdService().OpenCount("coin_mfzs");
    ads.ShowRewardedVideo("coin_mfzs");
    if (video == 3) {
      ASSERT_TRUE(g.Promotion().IsCrossPromotionShowing);
      EXPECT_EQ(g.Promotion().CurrentType(), CrossPromotionTypes::Rewarded);
      EXPECT_EQ(g.game.AdService().OpenCount("coin_mfzs"), channelBefore);
      // No skip for a rewarded promotion; the close comes when the countdown (its length) ends.
      g.game.world.StepSeconds(14.5);
      EXPECT_FALSE(PromotedGame::Shown(g.Overlay()._skipProgressButton));
      EXPECT_FALSE(PromotedGame::Shown(g.Overlay()._closeButton));
      // The countdown is the clip's 15 s: at 14.5 s close is still hidden, and at 15.5 s it must
      // be there.
      g.game.world.StepSeconds(1);
      ASSERT_TRUE(PromotedGame::Shown(g.Overlay()._closeButton));
      g.TapPart(g.Overlay()._closeButton.Get());
      EXPECT_FALSE(g.Promotion().IsCrossPromotionShowing);
      EXPECT_EQ(closed, 3);
      EXPECT_EQ(rewarded, 2) << "a promotion is never rewarded";
    } else {
      EXPECT_FALSE(g.Promotion().IsCrossPromotionShowing);
      EXPECT_EQ(g.game.AdService().OpenCount("coin_mfzs"), channelBefore + 1);
      ASSERT_TRUE(g.game.world.StepUntil([&] { return closed == video; }, 600));
    }
  }
  EXPECT_EQ(user.GetRewardedVideoRemainingLimit(), limit - 4) << "the promotion counts against the limit";
  EXPECT_EQ(user.GetRewardedVideoShowCountPerDay(), 4);
}

TEST(CrossPromotionControllerTest, AnInterstitialOffersSkipAfterSixSecondsAndTheBackKeyOnlyClosesOnceCloseShows) {
  PromotedGame g;
  CrossPromotionController& p = g.Promotion();
  AdvertisementController& ads = g.game.Ads();
  // A volume other than the default of 1 proves that the close restores the earlier value and does
  // not simply set full volume.
  engine::AudioListener::SetVolume(0.8f);
  int opened = 0, closed = 0;
  ads.OnInterstitialAdOpened.Subscribe([&] { ++opened; });
  ads.OnInterstitialAdClosed.Subscribe([&] { ++closed; });
  p.ShowCrossPromotionInterstitial();
  ASSERT_TRUE(p.IsCrossPromotionShowing);
  // No step lies between the show and this check, so the opened event has to be raised within the
  // call itself.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ads.IsInterstitialShown);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
  // The pager refuses drags meanwhile.
  MenuUI* pager = g.game.world.Engine().FindObjectOfType<MenuUI>();
  ASSERT_NE(pager, nullptr);
  EXPECT_FALSE(pager->IsDragActive);
  g.game.world.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(g.Overlay()._canvasGroup->GetAlpha(), 1.0f);
  // Brings the total to 5.8 s, just short of the 6 s skip limit. The two key steps and the 0.4 s
  // further down carry it past 6.2 s.
  g.game.world.StepSeconds(5.5);
  EXPECT_FALSE(PromotedGame::Shown(g.Overlay()._skipProgressButton));
  // Press and release each get their own step, so that the game sees the key go down and come up
  // in separate frames. The second press, after the skip, is then a new one.
  engine::Input::PressKey(engine::KeyCode::Escape);
  g.game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  g.game.world.Step();
  EXPECT_TRUE(p.IsCrossPromotionShowing) << "the back key does nothing while close is hidden";
  g.game.world.StepSeconds(0.4);
  ASSERT_TRUE(PromotedGame::Shown(g.Overlay()._skipProgressButton));
  EXPECT_FALSE(PromotedGame::Shown(g.Overlay()._closeButton));
  g.TapPart(g.Overlay()._skipProgressButton.Get());
  EXPECT_TRUE(PromotedGame::Shown(g.Overlay()._endCardTransform));
  EXPECT_TRUE(PromotedGame::Shown(g.Overlay()._closeButton));
  EXPECT_FALSE(PromotedGame::Shown(g.Overlay()._videoRawImageTransform));
  // The skip already lets go of the clip, although the promotion is still showing its end card.
  EXPECT_FALSE(g.Overlay()._crossPromotionVideoPlayer->Clip().has_value()) << "the clip is released";
  engine::Input::PressKey(engine::KeyCode::Escape);
  g.game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  g.game.world.Step();
  EXPECT_FALSE(p.IsCrossPromotionShowing);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads.IsInterstitialShown);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
  EXPECT_TRUE(pager->IsDragActive);
  EXPECT_EQ(g.game.User().GetInterstitialShowCountPerDay(), 1);
}

TEST(CrossPromotionControllerTest, ThePlayButtonOpensItsStoreLinkAndDimsAfterALittleWhile) {
  PromotedGame g;
  CrossPromotionController& p = g.Promotion();
  auto& system = *platform::SimulatedSystemActions::Current();
  system.Clear();
  p.ShowCrossPromotionInterstitial();
  g.game.world.StepSeconds(0.3);
  EXPECT_TRUE(p.IsButtonEnabled());
  g.game.world.StepSeconds(3.1);
  EXPECT_FALSE(p.IsButtonEnabled()) << "dimmed 3 s after the overlay came in";
  // The dimmed button still takes the tap: it opens the link and lights up again. The link is the
  // plain store link, since the rewarded one belongs to the other type.
  g.TapPart(g.Overlay()._playButton.Get());
  ASSERT_EQ(system.Requests().size(), 1u);
  EXPECT_EQ(system.Requests()[0].url, "market://details?id=com.vexo.garden");
  EXPECT_TRUE(p.IsButtonEnabled());
  EXPECT_TRUE(p.IsCrossPromotionShowing) << "the overlay stays";
  // After a tap the light lasts between 1.4 s and 1.7 s, shorter than the 3 s it gets when the
  // overlay comes in.
  g.game.world.StepSeconds(1.4);
  EXPECT_TRUE(p.IsButtonEnabled());
  g.game.world.StepSeconds(0.3);
  EXPECT_FALSE(p.IsButtonEnabled());
  g.game.world.StepSeconds(0.4);
  EXPECT_NEAR(g.Overlay()._playButtonBackgroundImage->GetAlpha(), 0.2f, 1e-3);
  // A tap on the video lights it again.
  g.TapPart(g.Overlay()._videoRawImageTransform.Get());
  EXPECT_TRUE(p.IsButtonEnabled());
  // From 80 % of the video on, it stays lit and taps on the video are ignored.
  g.game.world.StepSeconds(7.5);  // 13 s into the 15-second clip
  // 80 % of 15 s is 12 s, and the waits since the show add up to 13 s. By now 7.5 s have passed
  // since the last tap, so it is the forced state that keeps the button lit.
  ASSERT_TRUE(p.IsButtonForcedToEnable());
  EXPECT_TRUE(p.IsButtonEnabled());
  g.TapPart(g.Overlay()._videoRawImageTransform.Get());
  EXPECT_TRUE(p.IsButtonEnabled());
  EXPECT_GT(g.Overlay()._videoProgressFillImage->GetFillAmount(), 0.75f);
}

TEST(CrossPromotionControllerTest, TheBannerComesBackAfterTheCloseUnlessTheMenuLoadedMeanwhile) {
  for (bool menuLoaded : {false, true}) {
    SCOPED_TRACE(menuLoaded);
    PromotedGame g;
    g.game.AdService().SetReady("banner", true);
    CrossPromotionController& p = g.Promotion();
    p.ShowCrossPromotionInterstitial();
    ASSERT_TRUE(p.IsCrossPromotionShowing);
    if (menuLoaded) {
      ASSERT_TRUE(g.game.OpenMenuAgain());
    }
    // Counted after the menu has been loaded again, so a banner opened by that load is not
    // mistaken for the one the close brings back.
    const int bannersBefore = g.game.AdService().OpenCount("banner");
    // Past the 6 s limit, so the skip button is there to be tapped; close appears only after the
    // skip.
    g.game.world.StepSeconds(7);
    g.TapPart(g.Overlay()._skipProgressButton.Get());
    g.TapPart(g.Overlay()._closeButton.Get());
    ASSERT_FALSE(p.IsCrossPromotionShowing);
    EXPECT_EQ(g.game.AdService().OpenCount("banner"), bannersBefore + (menuLoaded ? 0 : 1));
  }
}

// A loopback file server for the promotion cache.
struct CachedGame {
  CachedGame() {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // start is recorded and the test goes on.
    EXPECT_TRUE(server.Start());
    game.Registry().ConfigController->CrossPromotionConfig = ConfigJson(kGardenId, server.Url("/videos/garden.mp4"), 5);
    game.Registry().ConfigController->OnRemoteConfigFetched.Invoke();
  }
  CrossPromotionController& Promotion() { return *game.Registry().CrossPromotionController; }
  static std::string FileName() { return CrossPromotionController::CachedVideoFileName(kGardenId); }
  // Declared before the game so that it is destroyed after it: a download still running in the
  // game does not outlive its server.
  testing_support::LocalHttpServer server;
  StartedGame game;
};

TEST(CrossPromotionControllerTest, TheCacheFetchesMissingAndStaleVideosAndRetriesFailures) {
  struct Case {
    const char* label;
    bool fileBefore;
    int stampBefore;
    bool fetched;
  };
  // The configuration carries stamp 5. A stored stamp of 4 is older and causes a fetch, while 5 is
  // current and the file is left alone. After a fetch the stored stamp becomes 5.
  const Case cases[] = {
      {"missing", false, 0, true},
      {"stale", true, 4, true},
      {"current", true, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CachedGame g;
    // The length of 12 is given because the bytes begin with zeros: a string built from the bare
    // literal would end at the first one and be empty.
    g.server.Respond("GET", "/videos/garden.mp4", {200, std::string("\0\0\0 ftypmp42", 12), "video/mp4"});
    if (c.fileBefore) {
      ASSERT_TRUE(engine::PersistentFiles::WriteAllText(CachedGame::FileName(), "old"));
    }
    if (c.stampBefore > 0) engine::Preferences::SetInt(std::string("CrossPromotion-") + kGardenId, c.stampBefore);
    // The file and its stamp have to be in place before this call, because it decides by them what
    // to download.
    g.Promotion().ControlCachedVideos();
    ASSERT_TRUE(g.game.world.StepUntil([&] { return !g.Promotion().IsDownloading(); }, 600));
    EXPECT_EQ(g.server.RequestCount("/videos/garden.mp4"), c.fetched ? 1u : 0u);
    EXPECT_TRUE(g.Promotion().IsAllVideosCached);
    const auto text = engine::PersistentFiles::ReadAllText(CachedGame::FileName());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.fetched ? std::string("\0\0\0 ftypmp42", 12) : std::string("old"));
    EXPECT_EQ(engine::Preferences::GetInt(std::string("CrossPromotion-") + kGardenId, 0),
              c.fetched ? 5 : c.stampBefore);
    // Inside the data folder, named by the id.
    const std::filesystem::path path = engine::PersistentFiles::Path(CachedGame::FileName());
    // Compared with the folder of a plain file "x", so a name that led into a subfolder or out of
    // the data folder would fail.
    EXPECT_EQ(path.parent_path(), engine::PersistentFiles::Path("x").parent_path());
  }

  // Failures (an error status, then an answer that is not a video) are retried every 10 s.
  CachedGame g;
  int served = 0;
  g.server.Route("GET", "/videos/garden.mp4", [&served](const testing_support::RecordedRequest&) {
    ++served;
    // The first answer fails by its status, the second by its content type in spite of status 200.
    // The third shows that a general binary type is accepted as a video.
    if (served == 1) return testing_support::ScriptedResponse{500, "busy", "text/plain"};
    if (served == 2) return testing_support::ScriptedResponse{200, "<script>x</script>", "text/html"};
    return testing_support::ScriptedResponse{200, "mp4-bytes", "application/octet-stream"};
  });
  g.Promotion().ControlCachedVideos();
  ASSERT_TRUE(g.game.world.StepUntil([&] { return served >= 1; }, 600));
  // Leaves time for the failed answer to be handled, so the check that no file was written does
  // not run too early.
  g.game.world.StepSeconds(1);
  EXPECT_FALSE(engine::PersistentFiles::Exists(CachedGame::FileName()));
  // Adds up to 9.5 s since the first request, just under the 10 s retry delay.
  g.game.world.StepSeconds(8.5);
  EXPECT_EQ(served, 1) << "the retry waits 10 s";
  // Two more waits of 10 s lie ahead, hence a far larger step limit than the 600 used elsewhere.
  ASSERT_TRUE(g.game.world.StepUntil([&] { return !g.Promotion().IsDownloading(); }, 60 * 40));
  EXPECT_EQ(served, 3);
  EXPECT_EQ(engine::PersistentFiles::ReadAllText(CachedGame::FileName()).value_or(""), "mp4-bytes");
}

}  // namespace

namespace {

// The same request with no channel ad ready has two outcomes. Without a pending wait it fails and
// nothing is shown; after the mediation reports a failed load, the promotion is shown and no
// further failure is raised. The daily count is 0 here, so the forced variant plays no part.
TEST(CrossPromotionControllerTest, DuringTheMediationsRewardedWaitThePromotionStandsInForANoFill) {
  PromotedGame g;
  g.game.AdService().SetReady("coin_mfzs", false);
  int failed = 0;
  g.game.Ads().OnRewardedAdFailed.Subscribe([&] { ++failed; });
  g.game.Ads().ShowRewardedVideo("coin_mfzs");
  EXPECT_EQ(failed, 1) << "no wait pending: the plain no fill";
  EXPECT_FALSE(g.Promotion().IsCrossPromotionShowing);
  g.game.Mediation().SdkInitialized().Invoke(platform::AdMediationConfiguration{});
  // The failed load itself raises the failed event, which takes the count from 1 to 2. The count
  // staying at 2 after the next request shows that the promotion replaced the failure.
  g.game.Mediation().RewardedLoadFailed().Invoke("coin_mfzs", platform::AdMediationErrorInfo{204, "No Fill"});
  ASSERT_EQ(failed, 2);
  g.game.Ads().ShowRewardedVideo("coin_mfzs");
  EXPECT_TRUE(g.Promotion().IsCrossPromotionShowing);
  EXPECT_EQ(g.Promotion().CurrentType(), CrossPromotionTypes::Rewarded);
  EXPECT_EQ(failed, 2);
}

}  // namespace
