/*
 * Pins the path, the request body and the answer record of the network operations. SignedRows is a
 * table whose rows each send one operation; the first test runs them one after another, waits for
 * the code that Report passes on, compares the recorded request with the row, and finally checks
 * that the backend's signed paths are covered. The other tests take what does not fit the table:
 * failed answers, the help event, analytics, social login and the two outside look-ups. The
 * fixture sets a token and an amount of gold before each test, and the table's expected values
 * depend on them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testing/BackendTestSupport.h"

namespace {

using namespace orvane;
using engine::Json;
using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::BackendWorld;

// Hands a callback of the operation's own answer type that reports the code it received; the
// lambda's parameter type pins the record each operation delivers.
using Done = std::function<void(std::int32_t code)>;
// The answer type cannot be deduced from the argument, so each row names it. The callback holds
// its own copy of done, because Report has long returned when the answer arrives.
template <class T>
NetworkController::Callback<T> Report(Done done) {
  return [done](const T& answer) { done(answer.serverReturnCode); };
}

// A path may occur in more than one row, as /app/setUserProgress does, so the test counts requests
// relative to what the path has already had.
struct Row {
  std::string path;
  Json body;  // the request body without its salt, members in order
  std::function<void(NetworkController&, Done)> send;
};

// Every signed endpoint: the path, the body's members and values in order, and the record its
// callback takes (a good answer reaches it with code 0).
std::vector<Row> SignedRows() {
  return {
      {"/app/getUserData", Json::object(),
       [](NetworkController& n, Done d) { n.GetUserDataRequest(Report<GetUserDataResponseDTO>(d)); }},
      {"/app/getUserDataWithFacebookId", Json{{"facebookId", "fb"}, {"facebookAccessToken", "tok"}},
       [](NetworkController& n, Done d) {
         // The id comes before the token in both the call and the body; as both are plain strings,
         // the compiler would not notice a swap, but the comparison with the row does.
         n.GetUserDataWithFacebookIdRequest("fb", "tok", Report<GetUserDataWithFacebookIdResponseDTO>(d));
       }},
      {"/app/getUserDataWithGameCenterId", Json{{"gameCenterId", "gc"}},
       [](NetworkController& n, Done d) {
         n.GetUserDataWithGameCenterIdRequest("gc", Report<GetUserDataWithGameCenterIdResponseDTO>(d));
       }},
      {"/app/getUserDataWithGooglePlayGamesId", Json{{"googlePlayGamesId", "gp"}, {"googlePlayGamesAuthToken", "ac"}},
       [](NetworkController& n, Done d) {
         n.GetUserDataWithGooglePlayGamesIdRequest("gp", "ac", Report<GetUserDataWithGooglePlayGamesIdResponseDTO>(d));
       }},
      {"/app/deleteUserData", Json::object(),
       [](NetworkController& n, Done d) { n.DeleteUserDataRequest(Report<BaseResponseDTO>(d)); }},
      {"/app/setUserNickname", Json{{"nickname", "Ayşe"}},
       [](NetworkController& n, Done d) { n.SetNicknameRequest("Ayşe", Report<BaseResponseDTO>(d)); }},
      {"/app/setUserCountryCode", Json{{"countryCode", "tr"}},
       [](NetworkController& n, Done d) { n.SetCountryRequest("tr", Report<SetCountryResponseDTO>(d)); }},
      {"/app/setUserProgress", Json{{"level", 12}, {"highScore", 340}, {"nickname", "Nick"}, {"countryCode", "de"}},
       [](NetworkController& n, Done d) {
         // The row after this one passes an empty nickname and expects null in the body: no
         // nickname is sent as null and not as an empty text.
         n.SetUserProgressRequest(12, 340, "Nick", "de", Report<BaseResponseDTO>(d));
       }},
      {"/app/setUserProgress", Json{{"level", 3}, {"highScore", 0}, {"nickname", nullptr}, {"countryCode", "us"}},
       [](NetworkController& n, Done d) { n.SetUserProgressRequest(3, 0, "", "us", Report<BaseResponseDTO>(d)); }},
      {"/app/sendGameInstallRequest", Json{{"adId", "ad-1"}},
       [](NetworkController& n, Done d) { n.SendGameInstallRequest("ad-1", Report<BaseResponseDTO>(d)); }},
      {"/app/getAllUserAndTeamAndFriendLeaderboards", Json{{"teamId", "team-9"}, {"countryCode", "fr"}},
       [](NetworkController& n, Done d) {
         // The operation takes the country first and the team second, while the body has the team
         // first. Distinct texts make a mix-up visible.
         n.GetAllLeaderboardsRequest("fr", "team-9", Report<GetAllLeaderboardsResponseDTO>(d));
       }},
      {"/app/getTournamentData", Json{{"tournamentActive", true}, {"starAmountDelta", 5}},
       [](NetworkController& n, Done d) { n.GetTournamentDataRequest(5, Report<GetTournamentResponseDTO>(d)); }},
      {"/app/updateTournamentProgress", Json{{"starAmountDelta", 8}},
       [](NetworkController& n, Done d) { n.UpdateTournamentProgressRequest(8, Report<BaseResponseDTO>(d)); }},
      {"/app/claimTournamentReward", Json::object(),
       [](NetworkController& n, Done d) { n.ClaimTournamentRewardRequest(Report<BaseResponseDTO>(d)); }},
      {"/app/updateEventsProgress",
       Json{{"starAmountDelta", 1}, {"guildChestStarAmountDelta", 2}, {"guildTournamentStarAmountDelta", 3}},
       [](NetworkController& n, Done d) {
         // Three amounts of the same type stand side by side, so 1, 2 and 3 show which argument
         // ends up in which member.
         n.UpdateEventsProgressRequest(1, 2, 3, Report<UpdateEventsProgressResponseDTO>(d));
       }},
      {"/app/verifySubscriptionRewards", Json::object(),
       [](NetworkController& n, Done d) {
         // An operation without parameters still sends a body: the salt alone, which leaves an
         // empty object once the test has removed it.
         n.VerifySubscriptionRewardsRequest(Report<SubscriptionVerifyRewardsResponseDTO>(d));
       }},
      {"/app/claimSubscriptionRewards", Json::object(),
       [](NetworkController& n, Done d) {
         n.ClaimSubscriptionRewardsRequest(Report<SubscriptionClaimRewardsResponseDTO>(d));
       }},
      {"/app/claimFreeGold", Json::object(),
       [](NetworkController& n, Done d) { n.ClaimFreeGoldRequest(Report<ClaimFreeGoldResponseDTO>(d)); }},
      {"/app/claimDailyReward", Json{{"isDevelopment", 0}},
       [](NetworkController& n, Done d) { n.ClaimDailyRewardRequest(Report<ClaimDailyRewardResponseDTO>(d)); }},
      {"/app/claimWheelOfFortune", Json{{"isDevelopment", 0}},
       [](NetworkController& n, Done d) { n.ClaimWheelOfFortuneRequest(Report<ClaimWheelOfFortuneResponseDTO>(d)); }},
      {"/app/getWaitingHelps", Json::object(),
       [](NetworkController& n, Done d) { n.GetWaitingHelpsRequest(Report<GetWaitingHelpsResponseDTO>(d)); }},
      {"/app/clearWaitingHelps", Json{{"clearHelpIds", {"h1", "h2"}}},
       [](NetworkController& n, Done d) {
         // The ids go out as a JSON array in the order given.
         n.ClearWaitingHelpsRequest({"h1", "h2"}, Report<BaseResponseDTO>(d));
       }},
      {"/app/claimWaitingGoldHelp", Json::object(),
       [](NetworkController& n, Done d) { n.ClaimWaitingGoldHelpRequest(Report<BaseResponseDTO>(d)); }},
      {"/guild/getSuggestedGuilds", Json{{"countryCode", "tr"}},
       [](NetworkController& n, Done d) { n.GetSuggestedGuildsRequest("tr", Report<GetGuildsResponseDTO>(d)); }},
      {"/guild/searchAppropriateGuilds", Json{{"countryCode", "tr"}, {"searchGuildPattern", "cats"}},
       [](NetworkController& n, Done d) {
         n.SearchAppropriateGuildsRequest("tr", "cats", Report<GetGuildsResponseDTO>(d));
       }},
      {"/guild/getGuild", Json{{"guildId", "g1"}},
       [](NetworkController& n, Done d) { n.GetGuildRequest("g1", Report<GuildInfoDTO>(d)); }},
      {"/guild/createGuild",
       Json{{"guildName", "Cats"},
            {"guildDescription", "We tap"},
            {"countryCode", "tr"},
            {"minLevelRequirement", 10},
            {"badgeId", 4},
            {"status", 1}},
       [](NetworkController& n, Done d) {
         // Level, badge and status are all numbers, so they get different values here to tell them
         // apart.
         n.CreateGuildRequest("Cats", "We tap", "tr", 10, 4, 1, Report<GuildInfoDTO>(d));
       }},
      {"/guild/joinGuild", Json{{"guildId", "g2"}},
       [](NetworkController& n, Done d) { n.JoinGuildRequest("g2", Report<GuildInfoDTO>(d)); }},
      {"/guild/leaveGuild", Json{{"guildId", "g3"}, {"countryCode", "us"}},
       [](NetworkController& n, Done d) { n.LeaveGuildRequest("g3", "us", Report<GetGuildsResponseDTO>(d)); }},
      {"/guild/updateGuild",
       Json{{"guildId", "g4"}, {"guildDescription", "New"}, {"minLevelRequirement", 20}, {"status", 2}},
       [](NetworkController& n, Done d) { n.UpdateGuildRequest("g4", "New", 20, 2, Report<BaseResponseDTO>(d)); }},
      {"/guild/promoteGuildMember", Json{{"promoteUserId", "u1"}, {"guildId", "g5"}},
       [](NetworkController& n, Done d) { n.PromoteGuildMemberRequest("u1", "g5", Report<BaseResponseDTO>(d)); }},
      {"/guild/demoteGuildMember", Json{{"demoteUserId", "u2"}, {"guildId", "g5"}},
       [](NetworkController& n, Done d) { n.DemoteGuildMemberRequest("u2", "g5", Report<BaseResponseDTO>(d)); }},
      {"/guild/kickGuildMember", Json{{"kickUserId", "u3"}, {"guildId", "g5"}},
       [](NetworkController& n, Done d) { n.KickGuildMemberRequest("u3", "g5", Report<BaseResponseDTO>(d)); }},
      {"/guild/checkAppliedGuildsResults", Json{{"appliedGuilds", {"g6", "g7"}}},
       [](NetworkController& n, Done d) {
         // Unlike the rows for a single team, this one sends a list of ids under one member.
         n.CheckAppliedGuildsResultsRequest({"g6", "g7"}, Report<CheckAppliedGuildsResponseDTO>(d));
       }},
      {"/guild/applyGuild", Json{{"guildId", "g8"}},
       [](NetworkController& n, Done d) { n.ApplyGuildRequest("g8", Report<ApplyGuildResponseDTO>(d)); }},
      {"/guild/acceptApplyGuild", Json{{"applyUserId", "u4"}, {"guildId", "g8"}},
       [](NetworkController& n, Done d) {
         n.AcceptApplyGuildRequest("u4", "g8", Report<AcceptApplyGuildResponseDTO>(d));
       }},
      {"/guild/rejectApplyGuild", Json{{"applyUserId", "u5"}, {"guildId", "g8"}},
       [](NetworkController& n, Done d) {
         n.RejectApplyGuildRequest("u5", "g8", Report<RejectApplyGuildResponseDTO>(d));
       }},
      {"/guild/requestGuildHelp", Json::object(),
       [](NetworkController& n, Done d) { n.RequestGuildHelpRequest(Report<RequestGuildHelpResponseDTO>(d)); }},
      {"/guild/sendGuildHelp", Json{{"requestUserId", "u6"}, {"remainingHelpCount", 2}},
       [](NetworkController& n, Done d) { n.SendGuildHelpRequest("u6", 2, Report<SendGuildHelpResponseDTO>(d)); }},
      {"/guild/getGuildStarChest", Json{{"guildChestStarAmountDelta", 11}},
       [](NetworkController& n, Done d) { n.GetGuildStarChestRequest(11, Report<GetGuildStarChestResponseDTO>(d)); }},
      {"/guild/updateGuildStarChestProgress", Json{{"guildChestStarAmountDelta", 12}},
       [](NetworkController& n, Done d) {
         // The chest and tournament rows use similar member names, so each has an amount of its
         // own from 11 to 16; a request built by the wrong operation would carry the wrong number.
         n.UpdateGuildStarChestProgressRequest(12, Report<UpdateGuildStarChestResponseDTO>(d));
       }},
      {"/guild/claimGuildStarChestReward", Json::object(),
       [](NetworkController& n, Done d) {
         n.ClaimGuildStarChestRewardRequest(Report<ClaimGuildStarChestResponseDTO>(d));
       }},
      {"/guild/getGuildTournament", Json{{"guildTournamentStarAmountDelta", 13}},
       [](NetworkController& n, Done d) { n.GetGuildTournamentRequest(13, Report<GetGuildTournamentResponseDTO>(d)); }},
      {"/guild/updateGuildTournamentProgress", Json{{"guildTournamentStarAmountDelta", 14}},
       [](NetworkController& n, Done d) {
         n.UpdateGuildTournamentProgressRequest(14, Report<UpdateGuildTournamentResponseDTO>(d));
       }},
      {"/guild/claimGuildTournamentReward", Json::object(),
       [](NetworkController& n, Done d) {
         n.ClaimGuildTournamentRewardRequest(Report<ClaimGuildTournamentResponseDTO>(d));
       }},
      {"/guild/getActiveGuildEvent", Json{{"guildChestStarAmountDelta", 15}, {"guildTournamentStarAmountDelta", 16}},
       [](NetworkController& n, Done d) {
         // The only row that sends both team amounts in one request; 15 must land in the chest
         // member and 16 in the tournament member.
         n.GetActiveGuildEventRequest(15, 16, Report<GetActiveGuildEventResponseDTO>(d));
       }},
      {"/payment/verifyPayment",
       Json{{"productType", "MasterBundle"},
            {"productId", "orvane.masterbundle"},
            {"currencyCode", "EUR"},
            {"paymentAmount", "4.99"},
            {"receiptData", "eyJvcmRlciI6MX0="},
            {"extraData", "250"},
            {"isTestPurchase", false}},
       [](NetworkController& n, Done d) {
         // The product goes out by its name, not as 105, and the price as the text 4.99 rather
         // than the longer digits of the nearest float. The receipt is Base64-encoded, and
         // extraData is expected to be 250, the gold that SetUp gives the profile.
         n.VerifyPaymentRequest(static_cast<ProductTypes>(105), "orvane.masterbundle", "EUR", 4.99f, "{\"order\":1}",
                                Report<PurchaseResponseDTO>(d));
       }},
      {"/referral/addReferralFriend", Json{{"referrerUserId", "r1"}, {"userAdId", "ad-2"}},
       [](NetworkController& n, Done d) {
         n.AddReferralFriendRequest("r1", "ad-2", Report<AddReferralFriendResponseDTO>(d));
       }},
      {"/referral/claimReferralGifts", Json{{"claimUserIds", {"c1"}}},
       [](NetworkController& n, Done d) {
         // A single id is still sent as a list with one element.
         n.ClaimReferralGiftsRequest({"c1"}, Report<ClaimReferralGiftsResponseDTO>(d));
       }},
  };
}

class NetworkEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.profile.Start();
    // The table relies on this number: the /payment/verifyPayment row expects "250" as its
    // extraData.
    w.profile.user->SetGold(250);
    // The same token is expected back as the __session cookie of each signed request in the table.
    w.profile.user->Token = testing_support::kToken;
  }
  BackendWorld w;
};

TEST_F(NetworkEndpointsTest, EverySignedEndpointSendsItsRecordAndDeliversItsAnswer) {
  // Gathers the paths that were really exercised, for the completeness check after the loop.
  std::set<std::string> covered;
  for (const Row& row : SignedRows()) {
    // Not always 0: the second /app/setUserProgress row starts with 1 request on its path and must
    // end with 2.
    const std::size_t before = w.backend.RequestCount(row.path);
    // The fake backend's team world answers by its rules (a team that is not there is 60); the
    // request layer is what is tested here, so those answers come as a plain 0.
    const bool teamWorld = row.path.rfind("/guild/", 0) == 0 || row.path == "/app/updateEventsProgress" ||
                           row.path == "/app/getWaitingHelps" || row.path == "/app/clearWaitingHelps" ||
                           row.path == "/app/claimWaitingGoldHelp";
    // Queued before the send, since the script has to be waiting when the request arrives. Only
    // the code is named; the script's other members keep their defaults.
    if (teamWorld) w.backend.ScriptNext(row.path, testing_support::BackendScript{.code = 0});
    std::vector<std::int32_t> codes;
    row.send(*w.network, [&](std::int32_t code) { codes.push_back(code); });
    // One row is finished before the next is sent, so the newest exchange on a path belongs to the
    // row at hand.
    ASSERT_TRUE(w.StepUntil([&] { return !codes.empty(); })) << row.path;
    // Further steps after the answer give a callback that runs twice the chance to be noticed.
    w.world().Step(2);
    ASSERT_EQ(codes.size(), 1u) << row.path;
    EXPECT_EQ(codes[0], 0) << row.path;

    const auto exchanges = w.backend.Exchanges(row.path);
    ASSERT_EQ(exchanges.size(), before + 1) << row.path;
    const auto& request = exchanges.back().request;
    EXPECT_EQ(request.method, "POST") << row.path;
    EXPECT_TRUE(exchanges.back().signatureValid) << row.path;
    EXPECT_EQ(request.cookies.at("__session"), testing_support::kToken) << row.path;
    Json body = engine::ParseJson(request.body).value();
    // Must hold before the next line, because begin() of an empty object has no key to ask for.
    ASSERT_TRUE(body.contains("salt")) << row.path;
    // The salt leads the body. Json keeps members in the order they were written, so their
    // position can be checked.
    EXPECT_EQ(body.begin().key(), "salt") << row.path;
    // The salt changes from request to request; with it removed, the rest can be compared exactly
    // with the row.
    body.erase("salt");
    EXPECT_EQ(body, row.body) << row.path;
    covered.insert(row.path);
  }
  // Every signed path of the backend is in the table (the uploads are the sync's own test).
  for (const std::string& path : testing_support::FakeBackend::Paths()) {
    // These paths are left out because they are not sent as ordinary signed operations with a
    // callback, or are tested apart: analytics and /fbConnect in SpecialRows, the survey and /json
    // in OutsideServices, the admin paths in the controller's own tests.
    if (path.rfind("/adminPanel", 0) == 0 || path == "/json" ||
        path == testing_support::FakeBackend::kSurveyStatusPath || path == "/app/updateUserData" ||
        path == "/app/syncOldUserDataForNewUpdateSystem" || path == "/app/levelAnalytics" || path == "/fbConnect") {
      continue;
    }
    // An EXPECT, so one run names all paths that lack a row. A signed path added to the fake
    // backend fails here until the table has it.
    EXPECT_TRUE(covered.count(path)) << path << " has no row";
  }
}

// The rows whose answers are read in their own way.
TEST_F(NetworkEndpointsTest, SpecialRows) {
  // The envelope-only callbacks check the answer as the fuller record: a bad hash is -10 there too.
  w.backend.ScriptNext("/app/deleteUserData", {BackendFault::WrongHash});
  // Scripts are kept per path, so several can be queued at once without one request taking
  // another's.
  w.backend.ScriptNext("/guild/kickGuildMember", {BackendFault::EmptyBody});
  std::vector<std::int32_t> deleted, kicked;
  w.network->DeleteUserDataRequest([&](const BaseResponseDTO& a) { deleted.push_back(a.serverReturnCode); });
  w.network->KickGuildMemberRequest("u", "g", [&](const BaseResponseDTO& a) { kicked.push_back(a.serverReturnCode); });

  // Team help: the callback, then the event, also for a missing answer.
  w.backend.ScriptNext("/guild/sendGuildHelp", {BackendFault::Http500});
  std::vector<std::string> helpOrder;
  // Subscribed before the send, so the event of this very answer is caught. Event and callback
  // write to one list, which records their order.
  w.network->OnSendGuildHelp.Subscribe(
      [&](const SendGuildHelpResponseDTO& a) { helpOrder.push_back("event " + std::to_string(a.serverReturnCode)); });
  w.network->SendGuildHelpRequest("u", 1, [&](const SendGuildHelpResponseDTO& a) {
    helpOrder.push_back("callback " + std::to_string(a.serverReturnCode));
  });

  // Answer members are read into the operation's record.
  BackendScript country;
  // The script adds this member to an otherwise normal answer, so the record's own field can be
  // checked beyond the result code.
  country.members = Json{{"country", "turkey"}};
  w.backend.ScriptNext("/app/setUserCountryCode", country);
  std::vector<SetCountryResponseDTO> countries;
  w.network->SetCountryRequest("tr", [&](const SetCountryResponseDTO& a) { countries.push_back(a); });
  std::vector<PurchaseResponseDTO> purchases;
  BackendScript purchase;
  // In the answer the product is a number, while the request names it by text; 105 must be read
  // back as MasterBundle.
  purchase.members = Json{{"productType", 105}, {"priceInUsd", 4.5}, {"purchaseTimestamp", 1767225700}};
  w.backend.ScriptNext("/payment/verifyPayment", purchase);
  w.network->VerifyPaymentRequest(ProductTypes::MasterBundle, "p", "USD", 4.99f, "r",
                                  [&](const PurchaseResponseDTO& a) { purchases.push_back(a); });

  // The analytics report: no callback, and the answer is not read.
  w.network->LevelAnalyticsRequest(17, 2, false);

  // Social login: signed, without the cookie; a failed check reads as no success.
  std::vector<FbConnectResponseDTO> connects;
  w.network->FbConnectRequest("fb-1", "at", [&](const FbConnectResponseDTO& a) { connects.push_back(a); });
  // The first login has to be finished before the wrong hash is queued, or it would take that
  // script itself. Analytics has no callback, so its arrival is awaited by the backend's count.
  ASSERT_TRUE(w.StepUntil([&] { return connects.size() == 1 && w.backend.RequestCount("/app/levelAnalytics") == 1; }));
  w.backend.ScriptNext("/fbConnect", {BackendFault::WrongHash});
  w.network->FbConnectRequest("fb-1", "at", [&](const FbConnectResponseDTO& a) { connects.push_back(a); });

  // One wait for everything still open: the answers may come in any order, and the checks below
  // index into the lists.
  ASSERT_TRUE(w.StepUntil([&] {
    return deleted.size() == 1 && kicked.size() == 1 && helpOrder.size() == 2 && countries.size() == 1 &&
           purchases.size() == 1 && connects.size() == 2;
  }));
  EXPECT_EQ(deleted[0], -10);
  EXPECT_EQ(kicked[0], -1);
  // The callback runs before the event, and a failed exchange still triggers both, each with the
  // -1 of a missing answer.
  EXPECT_EQ(helpOrder, (std::vector<std::string>{"callback -1", "event -1"}));
  EXPECT_EQ(countries[0].country, "turkey");
  EXPECT_EQ(purchases[0].productType, ProductTypes::MasterBundle);
  EXPECT_FLOAT_EQ(purchases[0].priceInUsd, 4.5f);
  EXPECT_EQ(purchases[0].purchaseTimestamp, 1767225700);

  EXPECT_TRUE(connects[0].success);
  EXPECT_EQ(connects[0].userId, "fb-user");
  // This answer is judged by its success flag, so a failed hash check has to leave the flag false
  // for the caller to notice.
  EXPECT_FALSE(connects[1].success);
  for (const auto& exchange : w.backend.Exchanges("/fbConnect")) {
    EXPECT_TRUE(exchange.signatureValid);
    // Checks that the cookie is absent, not just empty: the fixture has set a token, and the
    // social login still must not send it.
    EXPECT_EQ(exchange.request.cookies.count("__session"), 0u);
  }
  const Json fb = w.backend.LastBody("/fbConnect");
  // The jwt member is present and null rather than left out of the body.
  EXPECT_TRUE(fb.at("jwt").is_null());
  EXPECT_EQ(fb.at("fbId"), "fb-1");
  EXPECT_EQ(fb.at("accessToken"), "at");
  const auto analytics = w.backend.Exchanges("/app/levelAnalytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_TRUE(analytics[0].signatureValid);
  EXPECT_EQ(analytics[0].request.cookies.at("__session"), testing_support::kToken);
  Json report = engine::ParseJson(analytics[0].request.body).value();
  report.erase("salt");
  // The result is a JSON boolean, not the 0 or 1 that isDevelopment uses in the table.
  EXPECT_EQ(report, (Json{{"levelId", 17}, {"levelVersion", 2}, {"isLevelSuccess", false}}));
}

TEST_F(NetworkEndpointsTest, OutsideServices) {
  // The assessment status: a GET with the id in the query and a bearer key, nothing else.
  std::vector<SurveyGetAssessmentResponseDTO> surveys;
  // The key contains a space on purpose, so the header check below shows that it is passed on
  // unchanged.
  w.network->SurveyGetAssessmentRequest("4a6f", "api key", [&](const auto& a) { surveys.push_back(a); });
  // The geolocation look-up: a POST without body, hash or cookie; a "success" answer is kept.
  std::vector<FindCountryResponseDTO> countries;
  w.network->FindCountryCode([&](const FindCountryResponseDTO& a) { countries.push_back(a); });
  ASSERT_TRUE(w.StepUntil([&] { return surveys.size() == 1 && countries.size() == 1; }));

  EXPECT_EQ(surveys[0].code, 200);
  EXPECT_EQ(surveys[0].message, "ok");
  const auto survey = w.backend.Exchanges(testing_support::FakeBackend::kSurveyStatusPath).at(0).request;
  EXPECT_EQ(survey.method, "GET");
  // The target holds the path together with its query, while exchanges are looked up by the path
  // alone.
  EXPECT_EQ(survey.target, std::string(testing_support::FakeBackend::kSurveyStatusPath) + "?id=4a6f");
  EXPECT_EQ(survey.Header("Authorization"), "Bearer api key");
  // The signature and the session belong to the game's own backend and must not be handed to an
  // outside service.
  EXPECT_FALSE(survey.Header("hash").has_value());
  EXPECT_FALSE(survey.Header("Cookie").has_value());
  EXPECT_EQ(survey.body, "");

  EXPECT_EQ(countries[0].status, "success");
  EXPECT_EQ(countries[0].countryCode, "TR");
  const auto geo = w.backend.Exchanges("/json").at(0).request;
  EXPECT_EQ(geo.method, "POST");
  // An empty body also means no salt, unlike the signed operations, which send at least that.
  EXPECT_EQ(geo.body, "");
  EXPECT_FALSE(geo.Header("hash").has_value());
  EXPECT_FALSE(geo.Header("Cookie").has_value());

  w.network->FindCountryCode([&](const FindCountryResponseDTO& a) { countries.push_back(a); });
  // No step lies between the call and this check: a kept answer runs the callback inside
  // FindCountryCode, so callers must be ready for it before the call returns.
  ASSERT_EQ(countries.size(), 2u) << "the kept answer comes at once";
  EXPECT_EQ(countries[1].country, "Turkey");
  // Still one request after two calls, so the second was served from the kept answer.
  EXPECT_EQ(w.backend.RequestCount("/json"), 1u);

  // Missing answers give the fresh records.
  w.backend.ScriptNext(std::string(testing_support::FakeBackend::kSurveyStatusPath), {BackendFault::Http500});
  w.network->SurveyGetAssessmentRequest("4a6f", "k", [&](const auto& a) { surveys.push_back(a); });
  ASSERT_TRUE(w.StepUntil([&] { return surveys.size() == 2; }));
  // A code of -1 marks the fresh record, which tells a failed look-up from the 200 of a real
  // answer; completed stays false, so a failure never reads as a finished survey.
  EXPECT_EQ(surveys[1].code, -1);
  EXPECT_FALSE(surveys[1].data.completed);
}

}  // namespace
