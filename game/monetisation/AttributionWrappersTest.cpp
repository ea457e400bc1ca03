/*
 * Drives the attribution wrappers inside a started game and checks what reaches the simulated
 * SDKs, the player's profile and the log. Most tests build an AttributedGame, which starts three
 * services by hand; the first uses a plain StartedGame to show what happens when nobody starts
 * them. Starting a service already records one app-open event, so tests that read event lists find
 * their own sends from index 1 on. Time moves only when a test advances the world or its clock,
 * and a step follows a focus or pause change before the counts are read.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/CommonUtil.h"
#include "game/monetisation/AdjustController.h"
#include "game/monetisation/AppsFlyerController.h"
#include "game/monetisation/AudienceNetworkController.h"
#include "game/monetisation/GameAnalyticsController.h"
#include "game/monetisation/OfferWallController.h"
#include "game/monetisation/TenjinController.h"
#include "platform/analytics/SimulatedAdjustSdk.h"
#include "platform/analytics/SimulatedGameAnalyticsSdk.h"
#include "platform/analytics/SimulatedAppsFlyerSdk.h"
#include "platform/analytics/SimulatedTenjinSdk.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::StartedGame;

namespace {

// Milliseconds in one second, for the clock call that takes milliseconds.
constexpr std::int64_t kSecond = 1000;

// The game after its start-up with the three attribution services started, as the mediation
// SDK's initialised event starts them; the class logs are on.
struct AttributedGame {
  // The member game is fully built before this body runs, so the registry can be used here.
  // Logging goes on before the services start, because a test looks for their "Initialized!"
  // lines.
  AttributedGame() {
    VexoLogController::IsLoggingEnabled = true;
    game.Registry().TenjinController->InitializeTenjin();
    game.Registry().AdjustController->InitializeAdjust();
    game.Registry().AppsFlyerController->InitializeAppsFlyer();
  }
  // The flag is static and would otherwise stay on for later tests. This body runs before game is
  // destroyed, so the teardown happens with the class logs off.
  ~AttributedGame() { VexoLogController::IsLoggingEnabled = false; }
  AppsFlyerController& AppsFlyer() { return *game.Registry().AppsFlyerController; }
  AdjustController& Adjust() { return *game.Registry().AdjustController; }
  TenjinController& Tenjin() { return *game.Registry().TenjinController; }
  platform::SimulatedAppsFlyerSdk& AppsFlyerSdk() { return *platform::SimulatedAppsFlyerSdk::Current(); }
  platform::SimulatedAdjustSdk& AdjustSdk() { return *platform::SimulatedAdjustSdk::Current(); }
  platform::SimulatedTenjinSdk& TenjinSdk() { return *platform::SimulatedTenjinSdk::Current(); }
  // Each comparison adds 0 or 1, so the result counts app opens alone and ignores revenue or
  // purchase events in the same list.
  int AppOpens() {
    int n = 0;
    for (const auto& e : AppsFlyerSdk().Events()) n += e.name == "vexo_app_opened";
    return n;
  }
  // Adjust events are told apart by token, not by name, so this text has to equal the token the
  // wrapper sends for an app open.
  int AdjustAppOpens() {
    int n = 0;
    for (const auto& e : AdjustSdk().Events()) n += e.eventToken == "qz7k2m";
    return n;
  }
  StartedGame game;
};

TEST(AttributionWrappersTest, InThisEditionTheWrappersSendNothingAndOnlyGameAnalyticsStarts) {
  // No service is started by hand here, so the three sends below must leave no trace in the SDKs.
  StartedGame game;
  ControllerManager& r = game.Registry();
  EXPECT_FALSE(r.AppsFlyerController->IsInitialized);
  EXPECT_FALSE(r.AdjustController->IsInitialized);
  EXPECT_FALSE(r.TenjinController->IsInitialized);
  ASSERT_NE(r.AudienceNetworkController.Get(), nullptr);
  ASSERT_NE(r.OfferWallController.Get(), nullptr);
  r.AppsFlyerController->SendVexoTotalRevenueEvent(2);
  r.AdjustController->SendVexoAdvertisementRevenueEvent(2);
  r.TenjinController->SendCustomEvent("level_won");
  game.world.Focus(false);
  // Six seconds away is more than the four that the next test measures. A started wrapper would
  // report another app open on return, so the empty lists also cover the focus path.
  game.world.StepSeconds(6);
  game.world.Focus(true);
  game.world.Step();
  EXPECT_TRUE(platform::SimulatedAppsFlyerSdk::Current()->Events().empty());
  EXPECT_TRUE(platform::SimulatedAdjustSdk::Current()->Events().empty());
  EXPECT_TRUE(platform::SimulatedTenjinSdk::Current()->Events().empty());
  EXPECT_EQ(r.AppsFlyerController->GetAppsFlyerId(), "");
  EXPECT_TRUE(platform::SimulatedGameAnalyticsSdk::Current()->Initialized());
}

TEST(AttributionWrappersTest, StartingSendsOneAppOpenAndFocusBackSendsAnotherOnlyAfterFourSeconds) {
  AttributedGame g;
  EXPECT_TRUE(g.AppsFlyerSdk().Started());
  EXPECT_FALSE(g.AppsFlyerSdk().Debug());
  EXPECT_TRUE(g.AppsFlyerSdk().ListensForConversionData());
  EXPECT_TRUE(g.AdjustSdk().Started());
  EXPECT_EQ(g.TenjinSdk().ConnectCount(), 1);
  EXPECT_TRUE(g.game.world.HasLog("AppsFlyer Initialized!"));
  EXPECT_TRUE(g.game.world.HasLog("Adjust Initialized!"));
  EXPECT_TRUE(g.game.world.HasLog("Tenjin Initialized!"));
  ASSERT_EQ(g.AppOpens(), 1);
  ASSERT_EQ(g.AdjustAppOpens(), 1);
  struct Case {
    double secondsAway;
    // A running total since the start, not the increase caused by this case.
    int opensAfter;
  };
  // The cases share one game and depend on their order. Starting gives 1 open; 3 s away leaves 1,
  // 5 s makes it 2, 1 s leaves 2 and 4.5 s makes it 3.
  const Case cases[] = {{3, 1}, {5, 2}, {1, 2}, {4.5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsAway);
    g.game.world.Focus(false);
    // The product is taken before the cast, so 4.5 s becomes 4500 ms; casting first would cut it
    // to 4 s. The clock moves without a step, so no frame runs while the game is away.
    g.game.world.Clock().AdvanceMilliseconds(static_cast<std::int64_t>(c.secondsAway * kSecond));
    g.game.world.Focus(true);
    g.game.world.Step();
    EXPECT_EQ(g.AppOpens(), c.opensAfter);
    EXPECT_EQ(g.AdjustAppOpens(), c.opensAfter);
  }
  // Tenjin connects again on every resume.
  g.game.world.Pause(true);
  // One pause and resume takes the count from 1 to 2, which also shows that the four focus changes
  // above did not connect Tenjin again.
  g.game.world.Pause(false);
  g.game.world.Step();
  EXPECT_EQ(g.TenjinSdk().ConnectCount(), 2);
}

TEST(AttributionWrappersTest, RevenueAndPurchaseEventsCarryTheirTextsAndTokens) {
  AttributedGame g;
  g.AppsFlyer().SendVexoTotalRevenueEvent(2);
  g.AppsFlyer().SendVexoAdvertisementRevenueEvent(0.126f);
  g.AppsFlyer().SendInAppPurchaseEvent(ProductTypes::Gold500, "com.vexo.orvane.gold500", "t-1", "{}", "USD", 10);
  const auto& events = g.AppsFlyerSdk().Events();
  // The app open sent at the start is index 0; the three sends above follow in call order.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].name, "vexo_total_revenue");
  EXPECT_EQ(events[1].values.at("vexo_revenue"), "2.00");
  EXPECT_EQ(events[2].name, "vexo_ad_revenue");
  // 0.126 is rounded to two decimals, not cut off, which would give 0.12.
  EXPECT_EQ(events[2].values.at("vexo_revenue"), "0.13");
  EXPECT_EQ(events[3].name, "af_purchase");
  // The whole map is compared, so an extra key fails too: neither the transaction id "t-1" nor the
  // receipt may appear. The price of 10 arrives as 7.00, which is 70 percent of it.
  EXPECT_EQ(events[3].values, (platform::StringMap{{"af_currency", "USD"},
                                                   {"af_revenue", "7.00"},
                                                   {"af_quantity", "1"},
                                                   {"af_content_type", "Gold500"},
                                                   {"af_content_id", "com.vexo.orvane.gold500"}}));

  g.Adjust().SendVexoTotalRevenueEvent(2);
  g.Adjust().SendVexoAdvertisementRevenueEvent(3);
  g.Adjust().SendInAppPurchaseEvent(ProductTypes::Gold500, "id", "t-9", "{}", "EUR", 4.99);
  const auto& adjust = g.AdjustSdk().Events();
  ASSERT_EQ(adjust.size(), 4u);
  EXPECT_EQ(adjust[1].eventToken, "hx4t9r");
  EXPECT_EQ(adjust[1].callbackParameters, (std::vector<std::pair<std::string, std::string>>{{"vexo_revenue", "2.00"}}));
  EXPECT_EQ(adjust[2].eventToken, "mv2c8s");
  EXPECT_EQ(adjust[2].callbackParameters[0].second, "3.00");
  EXPECT_EQ(adjust[3].eventToken, "ke5wn7");
  // Adjust receives the full price as a number, without the 30 percent reduction seen in the
  // AppsFlyer event. The field is optional, hence the dereference.
  EXPECT_DOUBLE_EQ(*adjust[3].revenue, 4.99);
  EXPECT_EQ(adjust[3].currency, "EUR");
  EXPECT_EQ(adjust[3].transactionId, "t-9");
}

TEST(AttributionWrappersTest, TheValidatorsReadTheReceiptPayloadAndSkipAMalformedOne) {
  AttributedGame g;
  // JSON nested in strings: the outer object holds Payload as text, that text is an object, and
  // its "json" member is text again. Each level adds its own backslashes, so an edit has to keep
  // the escaping of both inner levels.
  const std::string good =
      R"({"Store":"GooglePlay","Payload":"{\"json\":\"{\\\"orderId\\\":\\\"GPA.1\\\"}\",\"signature\":\"c2ln\"}"})";
  g.AppsFlyer().ValidateAndSendInAppPurchaseEvent(ProductTypes::Gold1000, "id", "t", good, "USD", 10);
  ASSERT_EQ(g.AppsFlyerSdk().ValidatedPurchases().size(), 1u);
  const auto& validated = g.AppsFlyerSdk().ValidatedPurchases()[0];
  // The purchase data has to come out with both levels of escaping removed, as the plain inner
  // object.
  EXPECT_EQ(validated.purchaseData, R"({"orderId":"GPA.1"})");
  EXPECT_EQ(validated.signature, "c2ln");
  EXPECT_EQ(validated.price, "7.00");
  EXPECT_TRUE(g.game.world.HasLog("Validate AppsFlyer Purchase Event. Amount: 10.00 - Amount After Cut: 7.00"));
  g.Tenjin().TransactionInAppPurchaseEvent(ProductTypes::Gold1000, "id", "t", good, "USD", 10);
  ASSERT_EQ(g.TenjinSdk().Transactions().size(), 1u);
  EXPECT_EQ(g.TenjinSdk().Transactions()[0].signature, "c2ln");
  g.game.Registry().GameAnalyticsController->ValidateAndSendInAppPurchaseEvent(ProductTypes::Gold1000, "id", "t", good,
                                                                               "USD", 10.9);
  const auto& business = platform::SimulatedGameAnalyticsSdk::Current()->BusinessEvents();
  ASSERT_EQ(business.size(), 1u);
  // GameAnalytics gets a whole number: 10.9 loses its fraction instead of rounding to 11, and no
  // 30 percent is taken off, which would have left 7.
  EXPECT_EQ(business[0].amount, 10);
  EXPECT_EQ(business[0].itemType, "Pack");
  EXPECT_EQ(business[0].itemId, "Gold1000");
  EXPECT_EQ(business[0].cartType, "Default");

  const struct {
    const char* receipt;
    // Tells whether each of the two wrappers logs an error for this receipt. Text that is not JSON
    // at all is dropped without one; a receipt that parses but has an unusable Payload gives one.
    bool errorLine;
  } bad[] = {
      {"not json", false},
      {R"({"Payload": 3})", true},
      {R"({"Payload": "{broken"})", true},
      {R"({"Payload": "{\"json\": 1, \"signature\": \"s\"}"})", true},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.receipt);
    // Taken anew for each receipt, since the log keeps the errors of earlier cases.
    const int errors = g.game.world.CountLog(engine::LogType::Error);
    g.AppsFlyer().ValidateAndSendInAppPurchaseEvent(ProductTypes::Gold1000, "id", "t", b.receipt, "USD", 10);
    g.Tenjin().TransactionInAppPurchaseEvent(ProductTypes::Gold1000, "id", "t", b.receipt, "USD", 10);
    // AppsFlyer and Tenjin each add one error line, hence 2 for one bad receipt.
    EXPECT_EQ(g.game.world.CountLog(engine::LogType::Error), errors + (b.errorLine ? 2 : 0));
  }
  // The single entry is still the one from the good receipt, so no malformed one was passed on.
  EXPECT_EQ(g.AppsFlyerSdk().ValidatedPurchases().size(), 1u);
  EXPECT_EQ(g.TenjinSdk().Transactions().size(), 1u);
}

TEST(AttributionWrappersTest, TheConversionDataGivesTheTrackerTypeAndTheReferrer) {
  // The two answers depend on different members. A tracker type needs af_status "Non-organic" and
  // a campaign equal to a known id, so "Google" with a capital stays Organic. A referrer needs
  // is_first_launch as a JSON boolean true, so the text "true" gives none, while a numeric id such
  // as 42 is turned into "42".
  struct Case {
    const char* data;
    TrackerTypes tracker;
    const char* referrer;
  };
  // clang-format off
  const Case cases[] = {
      {"", TrackerTypes::Organic, ""},
      {"{}", TrackerTypes::Organic, ""},
      {"[1,2]", TrackerTypes::Organic, ""},
      {R"({"campaign":"google"})", TrackerTypes::Organic, ""},
      {R"({"af_status":"Organic","campaign":"google"})", TrackerTypes::Organic, ""},
      {R"({"af_status":"Non-organic"})", TrackerTypes::Organic, ""},
      {R"({"af_status":"Non-organic","campaign":"Google"})", TrackerTypes::Organic, ""},
      {R"({"af_status":"Non-organic","campaign":"google"})", TrackerTypes::Google, ""},
      {R"({"af_status":"Non-organic","campaign":"facebook"})", TrackerTypes::Facebook, ""},
      {R"({"af_status":"Non-organic","campaign":"tiktok"})", TrackerTypes::Organic, ""},
      {R"({"is_first_launch":true,"ref_user_id":"u-17"})", TrackerTypes::Organic, "u-17"},
      {R"({"is_first_launch":"true","ref_user_id":"u-17"})", TrackerTypes::Organic, ""},
      {R"({"is_first_launch":false,"ref_user_id":"u-17"})", TrackerTypes::Organic, ""},
      {R"({"is_first_launch":true,"ref_user_id":42})", TrackerTypes::Organic, "42"},
      {R"({"is_first_launch":true})", TrackerTypes::Organic, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(AppsFlyerController::TrackerTypeFromConversionData(c.data), c.tracker);
    EXPECT_EQ(AppsFlyerController::ReferrerIdFromConversionData(c.data), c.referrer);
  }

  // Delivered by the SDK: the profile keeps the member name and the referrer.
  AttributedGame g;
  g.AppsFlyerSdk().DeliverConversionData(
      R"({"af_status":"Non-organic","campaign":"google","is_first_launch":true,"ref_user_id":"abc"})");
  EXPECT_EQ(g.game.User().GetTrackerType(), "Google");
  EXPECT_EQ(g.game.User().GetReferrerUserId(), "abc");
  // Searching backwards from position 0 can match only at the start, so this asks whether the line
  // begins with the prefix.
  EXPECT_EQ(g.AppsFlyerSdk().SdkLog().back().rfind("didReceiveConversionData: ", 0), 0u);
  // An app-open attribution replaces the stored referrer without any is_first_launch member,
  // unlike the conversion data.
  g.AppsFlyerSdk().DeliverAppOpenAttribution(R"({"ref_user_id":"xyz"})");
  EXPECT_EQ(g.game.User().GetReferrerUserId(), "xyz");
  // Text that does not parse is still logged but leaves the referrer as it was.
  g.AppsFlyerSdk().DeliverAppOpenAttribution("][");
  EXPECT_EQ(g.game.User().GetReferrerUserId(), "xyz");
  EXPECT_TRUE(g.game.world.HasLog("Open Attribution Success: Attribution Data -> ]["));
}

TEST(AttributionWrappersTest, InviteLinksAnswerTheLatestRequestsCallbacks) {
  AttributedGame g;
  std::vector<std::string> heard;
  // Builds a callback that stores "who:text". It refers to heard, so that vector has to outlive
  // any callback the wrapper still keeps.
  auto record = [&heard](const char* who) {
    return [&heard, who](const std::string& s) { heard.push_back(std::string(who) + ":" + s); };
  };
  // Without a player id (this edition) the request fails at once.
  g.AppsFlyer().GenerateUserInviteLink(record("ok0"), record("fail0"));
  EXPECT_EQ(heard, std::vector<std::string>{"fail0:User Id Empty!"});
  EXPECT_TRUE(g.AppsFlyerSdk().InviteRequests().empty());

  heard.clear();
  g.AppsFlyer().PlayerIdSource = [] { return std::string("p-1"); };
  g.AppsFlyer().GenerateUserInviteLink(record("ok1"), record("fail1"));
  g.AppsFlyer().GenerateUserInviteLink(record("ok2"), record("fail2"));
  ASSERT_EQ(g.AppsFlyerSdk().InviteRequests().size(), 2u);
  EXPECT_EQ(g.AppsFlyerSdk().InviteRequests()[0].at("ref_user_id"), "p-1");
  // Both requests are open at this point. The second one replaced the callbacks of the first, so
  // both answers reach ok2 and fail2, and ok1 and fail1 hear nothing.
  g.AppsFlyerSdk().AnswerInviteLink("https://orvane.invalid/i/1", true);
  g.AppsFlyerSdk().AnswerInviteLink("timeout", false);
  EXPECT_EQ(heard, (std::vector<std::string>{"ok2:https://orvane.invalid/i/1", "fail2:timeout"}));
  EXPECT_TRUE(g.game.world.HasLog("Generate Invite Link Success: Invite Link -> https://orvane.invalid/i/1"));
  EXPECT_TRUE(g.game.world.HasLog("Generate Invite Link: Error -> timeout"));
}

TEST(AttributionWrappersTest, TheDeferredDeepLinkFillsTheRecordAndTheTrackerType) {
  AttributedGame g;
  // Clears the stored type, because a known one makes GetDeeplink stop before it asks the SDK.
  g.game.User().SetTrackerType("");
  g.Tenjin().GetDeeplink();
  g.Tenjin().GetDeeplink();
  EXPECT_EQ(g.TenjinSdk().DeeplinkRequests(), 1) << "one request in progress at a time";
  // The flags arrive as text: "TRUE" counts as true whatever its case, and "yes" counts as false.
  ASSERT_TRUE(g.TenjinSdk().AnswerDeeplink({{"clicked_tenjin_link", "TRUE"},
                                            {"is_first_session", "yes"},
                                            {"ad_network", "facebook"},
                                            {"campaign_id", "c-7"},
                                            {"advertising_id", "ad-1"},
                                            {"deferred_deeplink_url", "orvane://level/12"}}));
  const TenjinAttributionDTO& dto = g.Tenjin().LastAttribution();
  EXPECT_TRUE(dto.clicked_tenjin_link);
  EXPECT_FALSE(dto.is_first_session);
  EXPECT_EQ(dto.ad_network, "facebook");
  EXPECT_EQ(dto.campaign_id, "c-7");
  EXPECT_EQ(dto.advertising_id, "ad-1");
  EXPECT_EQ(dto.deferred_deeplink_url, "orvane://level/12");
  EXPECT_EQ(g.game.User().GetTrackerType(), "Facebook");
  EXPECT_TRUE(g.game.world.HasLog("DeferredDeeplinkCallback - clicked_tenjin_link: True"));
  EXPECT_TRUE(g.game.world.HasLog("DeferredDeeplinkCallback - is_first_session: False"));
  EXPECT_TRUE(g.game.world.HasLog("TrackerType -> Facebook"));
  // Known now: a later request stops before asking (and its mark stays).
  g.Tenjin().GetDeeplink();
  g.Tenjin().GetDeeplink();
  EXPECT_EQ(g.TenjinSdk().DeeplinkRequests(), 1);
  // The stored name has to convert back to the same enum value, since the profile keeps text only.
  EXPECT_EQ(CommonUtil::GetTrackerTypeEnumValueFromString(g.game.User().GetTrackerType()), TrackerTypes::Facebook);

  // An empty answer: Organic.
  EXPECT_EQ(TenjinController::ReadDeferredDeeplink({}, VexoLogController(VexoLogLevels::Log, "t")).ad_network, "");
}

}  // namespace
