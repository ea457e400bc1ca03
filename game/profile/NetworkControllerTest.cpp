/*
 * Drives the client's network controller against a scripted backend that records what it receives.
 * A typical test queues a script for a path, sends an operation through w.network, steps the world
 * until the callback has filled an Answers list, then checks the record delivered and the exchange
 * the backend kept. The cases cover signing, the answer codes 0, -1 and -10, time-outs,
 * overlapping calls, address rules, reachability, log masking and admin requests. Setting
 * overrides must be in place before the send, because the request is built inside that call.
 * VaryMembers and VariedRecord supply random records for the upload test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/crypto/Hash.h"
#include "game/core/VexoLogController.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/BackendTestSupport.h"
#include "testing/StalledTcpListener.h"

namespace {

using namespace orvane;
using testing_support::Answers;
using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::BackendWorld;

constexpr std::int32_t kNow = testing_support::kNow;

class NetworkControllerTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so a test starts with its own
  // BackendWorld and the scripts queued on it do not leak into the next test.
  BackendWorld w;
};

// The signing rule with the salt 123 and the body {"salt":"123"}: SHA-256 over the pepper, the three
// digits and the body, worked out apart from the client's code.
TEST_F(NetworkControllerTest, RequestsAreSignedOverTheirRawBodyAndTheBackendVerifiesThem) {
  // The salt is fixed by hand so that both the body text and the hash can be written down in
  // advance.
  BaseRequestDTO record;
  record.salt = "123";
  engine::HttpRequest request = w.network->PrepareAppRequest("/app/claimTournamentReward", record);
  EXPECT_EQ(request.body, "{\"salt\":\"123\"}");
  // The salt goes into the hash twice: once on its own between pepper and body, and once more as
  // part of the body text.
  const std::string expected = engine::Sha256Hex(std::string(testing_support::kPepper) + "123" + "{\"salt\":\"123\"}");
  // Stays empty when no header is named "hash", so a missing signature fails the comparison below
  // instead of passing unnoticed.
  std::string header;
  for (const auto& [name, value] : request.headers) {
    if (name == "hash") header = value;
  }
  EXPECT_EQ(header, expected);
  // SHA-256 gives 32 bytes, written as two hex digits each, hence 64 characters.
  EXPECT_EQ(header.size(), 64u);

  // Real exchanges: every body the client sends verifies on the server's side, over its bytes.
  w.profile.user->Token = testing_support::kToken;
  Answers<BaseResponseDTO> claimed;
  Answers<SetCountryResponseDTO> country;
  w.network->ClaimTournamentRewardRequest(claimed.Callback());
  w.network->SetCountryRequest("t\xc3\xbcrk \"\\/\n", country.Callback());  // escapes and UTF-8 in the body
  // Both requests are in flight together, so the wait covers both. It must be an ASSERT, since the
  // lines below index received[0] and would read past the end of an empty list.
  ASSERT_TRUE(w.StepUntil([&] { return claimed.received.size() == 1 && country.received.size() == 1; }));
  EXPECT_EQ(claimed.received[0].serverReturnCode, 0);
  EXPECT_EQ(country.received[0].serverReturnCode, 0);
  EXPECT_EQ(w.backend.InvalidSignatureCount(), 0u);
  for (const auto& exchange : w.backend.Exchanges()) {
    EXPECT_TRUE(exchange.signatureValid) << exchange.request.path;
    EXPECT_EQ(exchange.request.Header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(exchange.request.cookies.at("__session"), testing_support::kToken);
    // The salt is different for real requests, so only its form can be checked here, not its
    // value.
    const engine::Json body = engine::ParseJson(exchange.request.body).value();
    const std::string salt = body.at("salt").get<std::string>();
    EXPECT_FALSE(salt.empty());
    // No character outside 0-9 may be found. An empty salt would satisfy this as well, which is
    // why emptiness is checked separately above.
    EXPECT_EQ(salt.find_first_not_of("0123456789"), std::string::npos);
  }
  // Compared after parsing: the quote, backslash, line feed and two-byte letter must come back as
  // the very text that was passed in, however they were escaped on the way.
  EXPECT_EQ(w.backend.LastBody("/app/setUserCountryCode").at("countryCode"), "t\xc3\xbcrk \"\\/\n");
}

// Texts a profile may hold: plain, escaped, control characters, and UTF-8 of every length.
std::string VariedText(std::mt19937& random) {
  // Every piece is complete UTF-8, so any sequence of them is valid too; the JSON library's dump()
  // throws on broken UTF-8 by default. The last piece is a backslash followed by u0041 as plain
  // text, which must stay six characters and not turn into the letter A.
  static const char* const kPieces[] = {
      "Player",       " ",  "\"",   "\\",     "/",    "\n",       "\t",           "\r",
      "\b",           "\f", "\x01", "\x1f",   "\x7f", "\xc3\xbc", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
      "\xe4\xb8\xad", "0",  "{}",   "\\u0041"};
  std::string text;
  // The remainder is 0 to 6, so the empty text also occurs.
  const int pieces = static_cast<int>(random() % 7);
  for (int i = 0; i < pieces; ++i) text += kPieces[random() % std::size(kPieces)];
  return text;
}

// Every scalar member of a record's JSON given a varied value of its kind (texts, whole numbers
// across the 32-bit range), nested records too; lists are the caller's.
void VaryMembers(engine::Json& object, std::mt19937& random) {
  // The value taken from items() refers to the element itself, so assigning to it changes the
  // object in place.
  for (auto& [name, value] : object.items()) {
    if (value.is_string()) {
      value = VariedText(random);
    } else if (value.is_number_integer()) {
      // The cast wraps the generator's unsigned 32-bit output into the signed range: 4294967295
      // becomes -1. Fractions, booleans, nulls and arrays match no branch and keep their default.
      value = static_cast<std::int32_t>(random());
    } else if (value.is_object()) {
      VaryMembers(value, random);
    }
  }
}

// A record whose members are varied; a member whose type takes no such number (an enumeration
// of a narrow type) gets a small one.
template <class Record>
Record VariedRecord(std::mt19937& random) {
  // Starting from a default record's JSON puts the member names the record writes into the object,
  // so the varying needs no list of names.
  engine::Json json = Record{};
  VaryMembers(json, random);
  // Each failed pass repairs one member and then reads again from the start. With 3 members this
  // allows 4 passes: one repair for each member and a last read after the third.
  for (std::size_t tries = 0; tries <= json.size(); ++tries) {
    try {
      Record record{};
      from_json(json, record);
      return record;
    } catch (const nlohmann::json::exception& e) {
      // The error text is taken to begin with the member's name and a colon; what stands before
      // the first colon is the key to repair.
      const std::string what = engine::JsonErrorText(e);
      // A remainder of 0 to 3 replaces the number that the member's type refused. The other varied
      // members are kept.
      json[what.substr(0, what.find(':'))] = static_cast<std::int32_t>(random() % 4);
    }
  }
  // Googletest's fatal assertions work only in functions returning void, so this records a failure
  // and a default record is returned to let the caller go on.
  ADD_FAILURE() << "no varied record could be read";
  return Record{};
}

// The upload bodies are written straight to text; they must be the library's text of the record
// byte for byte (the backend verifies the hash over those bytes) for any profile.
TEST_F(NetworkControllerTest, UploadBodiesAreTheLibrarysTextOfTheRecordForVariedProfiles) {
  // The seed is fixed, and the standard defines this generator's output exactly, so a round that
  // fails will fail again with the same data on the next run.
  std::mt19937 random(35);
  for (int round = 0; round < 40; ++round) {
    auto upload = VariedRecord<UpdateUserDataRequestDTO>(random);
    auto old = VariedRecord<SyncOldUserDataForNewUpdateSystemRequestDTO>(random);
    // The list length runs from 0 to 8: rounds 0, 9, 18, 27 and 36 leave the lists empty, which
    // covers the writing of empty arrays.
    for (int i = 0; i < round % 9; ++i) {
      upload.levelsDelta.push_back(static_cast<std::int32_t>(random()));
      upload.appliedGuildsDelta.push_back(VariedText(random));
      upload.powerUpsDelta.push_back({static_cast<PowerUpTypes>(random() % 8), static_cast<std::int32_t>(random())});
      // The negated index gives 0 first and then negative amounts, so the sign is covered without
      // relying on the random numbers.
      upload.powerUpUsagesDelta.push_back({static_cast<PowerUpTypes>(random() % 8), -static_cast<std::int32_t>(i)});
      upload.lifeInventory.push_back(VariedRecord<LifeDTO>(random));
      upload.pairMatchPackInventoryDelta.push_back(static_cast<PairMatchPacks>(random() % 40));
      upload.purchasedProductTypesDelta.push_back(static_cast<ProductTypes>(random() % 30));
      old.appliedGuilds.push_back(VariedText(random));
      old.powerUps.push_back({static_cast<PowerUpTypes>(i), i * 1000});
      // Copies the whole list each time around, so after the loop both records hold the same
      // lives.
      old.lifeInventory = upload.lifeInventory;
      old.purchasedIncrementalOfferTypes.push_back(static_cast<IncrementalOfferTypes>(i));
    }
    // Replaces the random text that VariedRecord put into the salt. The old-data record takes the
    // same salt, so neither request depends on the varied one.
    upload.salt = HashStringHelper::GetSalt();
    old.salt = upload.salt;
    const engine::HttpRequest request = w.network->PrepareAppRequest("/app/updateUserData", upload);
    // dump() without arguments gives compact text with no spaces or line breaks. The ASSERT stops
    // at the first round that differs, before later rounds bury it in output.
    ASSERT_EQ(request.body, engine::Json(upload).dump());
    ASSERT_EQ(w.network->PrepareAppRequest("/app/syncOldUserDataForNewUpdateSystem", old).body,
              engine::Json(old).dump());
    std::string hash;
    for (const auto& [name, value] : request.headers) {
      if (name == "hash") hash = value;
    }
    // Recomputed from the request's own body, so a signature made over any other text than the one
    // being sent would show up here.
    EXPECT_EQ(hash, engine::Sha256Hex(std::string(testing_support::kPepper) + upload.salt + request.body));
  }

  // And the backend takes a varied upload over the wire.
  Answers<UpdateUserDataResponseDTO> answers;
  // VariedRecord leaves lists alone, so this upload carries varied scalars and default lists; the
  // full lists were compared as text above.
  w.network->UpdateUserDataRequest(VariedRecord<UpdateUserDataRequestDTO>(random), answers.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return answers.received.size() == 1; }));
  EXPECT_EQ(w.backend.InvalidSignatureCount(), 0u);
}

// Separates three results: a taken answer passes on the backend's own code, a hash that is wrong
// or absent gives -10, and an answer that is missing or cannot be read gives -1.
TEST_F(NetworkControllerTest, AnswerChecksGiveTheCallerMinusTenOrMinusOne) {
  struct Case {
    const char* name;
    BackendScript script;
    std::int32_t code;
    // Why the answer is refused, as the engine's log (kept by every run) gives it; none when taken.
    const char* reason;
  };
  BackendScript code7;
  code7.code = 7;
  const Case cases[] = {
      {"good answer", {}, 0, nullptr},
      {"a backend code passes unchanged", code7, 7, nullptr},
      {"wrong hash", {BackendFault::WrongHash}, -10, "the answer's hash does not match"},
      {"no hash header", {BackendFault::NoHash}, -10, "the answer's hash does not match"},
      {"HTTP 500", {BackendFault::Http500}, -1, "status 500"},
      {"empty body", {BackendFault::EmptyBody}, -1, "status 200"},
      {"body that is not JSON", {BackendFault::NotJson}, -1, "the body is not JSON"},
  };
  // The refusal lines looked for below must be logged even though this switch is off; with it on,
  // the test would not show that.
  ASSERT_FALSE(VexoLogController::IsLoggingEnabled) << "as in a shipped run";
  for (const Case& c : cases) {
    // The log keeps growing from case to case, so the number of refusals is compared with the
    // count taken before this case.
    const int refusalsBefore = w.world().CountLog(engine::LogType::Warning, "/app/getWaitingHelps is not taken");
    w.backend.ScriptNext("/app/getWaitingHelps", c.script);
    // Set again for every case so that time spent in earlier cases does not add up against the
    // tolerance of 30 seconds. The offset of 1000 keeps this time apart from kNow.
    w.world().SetUtcSeconds(kNow + 1000);
    Answers<GetWaitingHelpsResponseDTO> answers;
    w.network->GetWaitingHelpsRequest(answers.Callback());
    ASSERT_TRUE(w.StepUntil([&] { return !answers.received.empty(); })) << c.name;
    // Steps on after the answer has arrived, so that a second call of the callback would have a
    // chance to show.
    w.world().Step(3);
    ASSERT_EQ(answers.received.size(), 1u) << c.name << ": exactly one call";
    EXPECT_EQ(answers.received[0].serverReturnCode, c.code) << c.name;
    const int refusals = w.world().CountLog(engine::LogType::Warning, "/app/getWaitingHelps is not taken");
    EXPECT_EQ(refusals - refusalsBefore, c.reason ? 1 : 0) << c.name;
    if (c.reason) {
      EXPECT_TRUE(w.world().HasLog(std::string("/app/getWaitingHelps is not taken: ") + c.reason)) << c.name;
    }
    // With no usable answer the caller gets a fresh record, whose timestamp comes from the
    // device's clock and whose salt is empty. The codes 0, 7 and -10 take the other branch.
    if (c.code == -1) {
      EXPECT_NEAR(answers.received[0].serverTimestamp, kNow + 1000, 30) << c.name << ": the device's time";
      EXPECT_EQ(answers.received[0].salt, "") << c.name;
    } else {
      EXPECT_GT(answers.received[0].serverTimestamp, 1600000000) << c.name << ": the backend's time";
    }
  }
}

TEST_F(NetworkControllerTest, AnUpperCaseAnswerHashIsAccepted) {
  // Hex digits mean the same in either case, so the comparison has to ignore letter case;
  // otherwise this good answer would end as -10.
  w.backend.SetUpperCaseHash(true);
  Answers<BaseResponseDTO> answers;
  w.network->ClaimWaitingGoldHelpRequest(answers.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !answers.received.empty(); }));
  EXPECT_EQ(answers.received[0].serverReturnCode, 0);
}

// A profile answer that carries no result code is no success: it keeps the fresh envelope's -1.
TEST_F(NetworkControllerTest, AnAnswerWithoutAResultCodeIsNotASuccess) {
  BackendScript bare;
  bare.members = engine::Json{{"serverReturnCode", nullptr}};
  w.backend.ScriptNext("/app/getTournamentData", bare);
  Answers<GetTournamentResponseDTO> answers;
  w.network->GetTournamentDataRequest(5, answers.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !answers.received.empty(); }));
  // If the record's default were 0, an answer that leaves the code out would be taken for a
  // success.
  EXPECT_EQ(answers.received[0].serverReturnCode, -1);
}

TEST_F(NetworkControllerTest, TheShortEndpointsCarryTheirTimeOutsAndOthersTheConfiguredOnes) {
  // 10 and 15 differ from the fixed 4 and 5, so a row can pass only when its time-outs come from
  // the right source.
  w.profile.config->ConnectionTimeout = 10;
  w.profile.config->Timeout = 15;
  struct Case {
    const char* path;
    std::function<void()> send;
    double connect, total;
  };
  // The callbacks are passed empty because the test never waits for an answer; it looks only at
  // the request that was built.
  const Case cases[] = {
      {"/app/claimDailyReward", [&] { w.network->ClaimDailyRewardRequest({}); }, 4, 5},
      {"/app/claimWheelOfFortune", [&] { w.network->ClaimWheelOfFortuneRequest({}); }, 4, 5},
      {"/app/claimFreeGold", [&] { w.network->ClaimFreeGoldRequest({}); }, 10, 15},
      {"/app/levelAnalytics", [&] { w.network->LevelAnalyticsRequest(3, 1, true); }, 10, 15},
      {"/v1/assessment/user/status", [&] { w.network->SurveyGetAssessmentRequest("ab", "k", {}); }, 10, 15},
  };
  for (const Case& c : cases) {
    c.send();
    // Readable straight after the send, without stepping the world, because the operation builds
    // its request before it returns.
    const engine::HttpRequest& request = w.network->LastExchange()->Request();
    // Looks for the path inside the URL, since the address stands before it and a query may
    // follow.
    EXPECT_NE(request.url.find(c.path), std::string::npos) << c.path;
    EXPECT_EQ(request.connectTimeoutSeconds, c.connect) << c.path;
    EXPECT_EQ(request.timeoutSeconds, c.total) << c.path;
  }
  // The configured values are read when the request is built.
  w.profile.config->ConnectionTimeout = 3;
  w.profile.config->Timeout = 7;
  w.network->GetWaitingHelpsRequest({});
  EXPECT_EQ(w.network->LastExchange()->Request().connectTimeoutSeconds, 3);
  EXPECT_EQ(w.network->LastExchange()->Request().timeoutSeconds, 7);
}

// The give-up itself, with the total time-out shortened to one second: against a listener that
// never accepts, and against a backend that holds its answer back.
TEST_F(NetworkControllerTest, AnExchangeThatTakesTooLongEndsAsAMissingAnswer) {
  w.profile.config->ConnectionTimeout = 1;
  w.profile.config->Timeout = 1;
  testing_support::StalledTcpListener stalled;
  ASSERT_TRUE(stalled.IsValid());
  // The first request takes the stalled address, and the setting is turned back right after it.
  // This works because a request that is already built keeps its address.
  engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), stalled.Url());
  Answers<BaseResponseDTO> stalledAnswers;
  w.network->ClaimWaitingGoldHelpRequest(stalledAnswers.Callback());

  engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), w.backend.BaseUrl());
  BackendScript held;
  held.fault = BackendFault::Timeout;
  // Twenty seconds is far beyond the total time-out of one second, so the client has to end the
  // exchange itself.
  held.delaySeconds = 20;
  w.backend.ScriptNext("/app/claimFreeGold", held);
  Answers<ClaimFreeGoldResponseDTO> heldAnswers;
  w.network->ClaimFreeGoldRequest(heldAnswers.Callback());

  ASSERT_TRUE(w.StepUntil([&] { return !stalledAnswers.received.empty() && !heldAnswers.received.empty(); }, 2000));
  EXPECT_EQ(stalledAnswers.received[0].serverReturnCode, -1);
  EXPECT_EQ(heldAnswers.received[0].serverReturnCode, -1);
  // No answer came, so the timestamp is the device's. The wide tolerance leaves room for the
  // waiting.
  EXPECT_NEAR(heldAnswers.received[0].serverTimestamp, kNow, 60);
}

TEST_F(NetworkControllerTest, TheSessionCookieIsSentAlsoWithoutAToken) {
  w.profile.user->Token.clear();
  Answers<BaseResponseDTO> answers;
  w.network->ClaimTournamentRewardRequest(answers.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !answers.received.empty(); }));
  const auto exchanges = w.backend.Exchanges("/app/claimTournamentReward");
  ASSERT_EQ(exchanges.size(), 1u);
  // Has to hold before the next line, because at() throws on a missing key. Together they tell a
  // cookie that is sent empty from one that is not sent.
  ASSERT_EQ(exchanges[0].request.cookies.count("__session"), 1u);
  EXPECT_EQ(exchanges[0].request.cookies.at("__session"), "");
}

// Overlapping calls of one operation: each answer reaches the callback of its own request once.
TEST_F(NetworkControllerTest, OverlappingCallsEachGetTheirOwnAnswer) {
  BackendScript slow;
  slow.code = 5;
  slow.fault = BackendFault::Timeout;
  // Well below the time-out, so here the answer is late but does arrive, unlike the held answer of
  // the time-out test.
  slow.delaySeconds = 0.3;
  BackendScript quick;
  quick.code = 6;
  // Scripts for one path are used in the order they were queued: the first request to arrive gets
  // code 5, the second gets 6.
  w.backend.ScriptNext("/app/claimFreeGold", slow);
  w.backend.ScriptNext("/app/claimFreeGold", quick);
  Answers<ClaimFreeGoldResponseDTO> first, second;
  w.network->ClaimFreeGoldRequest(first.Callback());
  // The second call is sent only after the backend has the first. Without this wait the two could
  // arrive in reverse and swap their scripts.
  ASSERT_TRUE(w.StepUntil([&] { return w.backend.RequestCount("/app/claimFreeGold") == 1; }));
  w.network->ClaimFreeGoldRequest(second.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !first.received.empty() && !second.received.empty(); }));
  // Gives a wrongly repeated callback time to appear before the sizes are checked.
  w.world().Step(5);
  ASSERT_EQ(first.received.size(), 1u);
  ASSERT_EQ(second.received.size(), 1u);
  EXPECT_EQ(first.received[0].serverReturnCode, 5);
  EXPECT_EQ(second.received[0].serverReturnCode, 6);
}

TEST_F(NetworkControllerTest, OnlyVerifiedAddressesAreUsed) {
  struct Case {
    std::string url;
    bool allowPlain;
    bool sent;
  };
  // Cuts the scheme and loopback host off the backend's URL, leaving the port digits, so the
  // variants below reach the same listener if they are let through.
  const std::string port = w.backend.BaseUrl().substr(std::string("http://127.0.0.1:").size());
  // clang-format off
  const Case cases[] = {
      {"http://127.0.0.1:" + port, true, true},
      {"http://localhost:" + port, true, true},
      {"http://127.0.0.1:" + port, false, false},              // plain http needs the test setting
      {"http://10.0.0.1:" + port, true, false},                // and a loopback host
      {"http://127.0.0.1:" + port + "@example.com", true, false},  // user information hides the host
      {"ftp://127.0.0.1:" + port, true, false},
      {"", true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), c.url);
    engine::Settings::Override(std::string(NetworkController::kAllowPlainHttpLoopbackSetting),
                               c.allowPlain ? "true" : "false");
    const std::size_t before = w.backend.RequestCount();
    Answers<BaseResponseDTO> answers;
    w.network->ClaimTournamentRewardRequest(answers.Callback());
    // Even a refused address is reported in a later step, so a caller can finish its own work
    // before its callback runs.
    EXPECT_TRUE(answers.received.empty()) << c.url << ": never inside the call";
    ASSERT_TRUE(w.StepUntil([&] { return !answers.received.empty(); })) << c.url;
    // Counted at the backend itself: a refused address must cause no traffic, not merely an answer
    // of -1.
    EXPECT_EQ(w.backend.RequestCount() - before, c.sent ? 1u : 0u) << c.url;
    EXPECT_EQ(answers.received[0].serverReturnCode, c.sent ? 0 : -1) << c.url;
  }
  EXPECT_GE(w.world().CountLog(engine::LogType::Error, "is refused"), 1);
}

// Peer verification is on: a backend whose certificate nobody vouches for is never talked to.
TEST_F(NetworkControllerTest, AnHttpsBackendWithAnUntrustedCertificateGivesNoAnswer) {
  testing_support::FakeBackend secure(testing_support::kPepper, {}, testing_support::LocalHttpServer::Scheme::Https);
  ASSERT_TRUE(secure.Start());
  engine::Settings::Override(std::string(NetworkController::kBackendUrlSetting), secure.BaseUrl());
  Answers<BaseResponseDTO> answers;
  w.network->ClaimTournamentRewardRequest(answers.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !answers.received.empty(); }));
  EXPECT_EQ(answers.received[0].serverReturnCode, -1);
  // The TLS handshake fails before any HTTP is spoken, so the server has no request to record.
  EXPECT_EQ(secure.Exchanges().size(), 0u);
}

TEST_F(NetworkControllerTest, ReachabilityReportsRaiseTheEventOnlyWhenTheStateFlips) {
  auto* reachability = platform::SimulatedInternetReachability::Current();
  ASSERT_NE(reachability, nullptr);
  std::vector<bool> raised;
  // Subscribed before the first report, so the list holds each event raised during the sequence.
  w.network->OnNetworkConnectivityChanged.Subscribe([&](bool online) { raised.push_back(online); });
  EXPECT_TRUE(w.network->IsNetworkConnected());

  using platform::ReachabilityStatus;
  reachability->Report(ReachabilityStatus::NetVerified);  // agrees with the start: nothing
  reachability->Report(ReachabilityStatus::Mismatch);
  reachability->Report(ReachabilityStatus::Error);
  reachability->Report(ReachabilityStatus::PendingVerification);
  reachability->Report(ReachabilityStatus::NetVerified);
  reachability->Report(ReachabilityStatus::Offline);
  // Mismatch turns the state offline and raises false; Error and PendingVerification count as
  // offline too and raise nothing; NetVerified raises true and Offline raises false. Six reports
  // give three events.
  EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));

  reachability->SetInternetReachability(platform::NetworkReachability::NotReachable);
  // IsNetworkConnected follows the platform's reachability, not the last report: it turns true
  // again below although that report was Offline.
  EXPECT_FALSE(w.network->IsNetworkConnected());
  reachability->SetInternetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(w.network->IsNetworkConnected());

  // A controller that starts offline takes its first verified report as a flip.
  reachability->SetInternetReachability(platform::NetworkReachability::NotReachable);
  auto* second = w.profile.registry->GetGameObject()->AddComponent<NetworkController>();
  // Init takes the starting state from the reachability set just above, so that line must come
  // first. A start in the online state would make the report below no flip at all.
  second->Init();
  std::vector<bool> secondRaised;
  second->OnNetworkConnectivityChanged.Subscribe([&](bool online) { secondRaised.push_back(online); });
  reachability->Report(ReachabilityStatus::NetVerified);
  EXPECT_EQ(secondRaised, (std::vector<bool>{true}));
}

TEST_F(NetworkControllerTest, SecretsInRequestBodiesNeverReachTheLog) {
  // The masking matters only while request logging is on. The switch is shared, so it is turned
  // off again before the first ASSERT, which could otherwise leave the test early and keep it on
  // for later tests.
  VexoLogController::IsLoggingEnabled = true;
  w.network->GetUserDataWithGooglePlayGamesIdRequest("gpg-1", "auth-code-SECRET1", {});
  w.network->GetUserDataWithFacebookIdRequest("fb-1", "fb-token-SECRET2", {});
  w.network->FbConnectRequest("fb-2", "access-SECRET3", {});
  w.network->VerifyPaymentRequest(ProductTypes::Gold150, "orvane.gold150", "USD", 0.99f, "receipt-SECRET4", {});
  w.network->GetEditorLevelRequest("editor", {});
  VexoLogController::IsLoggingEnabled = false;
  ASSERT_TRUE(w.StepUntil([&] { return w.backend.RequestCount() == 5; }));

  // Shows that the requests were logged at all; the search for secrets below would also succeed on
  // an empty log.
  EXPECT_TRUE(w.world().HasLog("PrepareAppRequest -> URL: /app/getUserDataWithGooglePlayGamesId - Data JSON: {"));
  EXPECT_TRUE(w.world().HasLog("\"googlePlayGamesAuthToken\":\"***\""));
  EXPECT_TRUE(w.world().HasLog("PrepareAdminRequest -> URL: /adminPanel/getEditorLevels"));
  // Goes through the whole log, not just the request lines, so a secret in an error or answer
  // message would be found as well.
  for (const auto& entry : w.world().Log()) {
    for (const char* secret :
         {"SECRET", testing_support::kAdminKey, testing_support::kPepper, "cmDeIGokmF0FLWRKFFJ9"}) {
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
  }
  // The backend still received the real values.
  EXPECT_EQ(w.backend.LastBody("/app/getUserDataWithGooglePlayGamesId").at("googlePlayGamesAuthToken"),
            "auth-code-SECRET1");
  // Masking must work on a copy made for the log; if it changed the record itself, the backend
  // would receive the stars.
  EXPECT_EQ(w.backend.LastBody("/adminPanel/getEditorLevels").at("key"), testing_support::kAdminKey);

  // Masking reaches into nested objects and into objects inside lists. A null is left as null, so
  // the log still shows that no value was sent.
  EXPECT_EQ(NetworkController::MaskSecrets(engine::Json::parse(R"({"a":{"jwt":"x","list":[{"key":"k"}]},"jwt":null})")),
            R"({"a":{"jwt":"***","list":[{"key":"***"}]},"jwt":null})");
}

// Answers parsed from outside input: whatever the body holds, the reader gives a record and never
// throws.
TEST(NetworkAnswerReading, HostileBodiesGiveTheFreshRecord) {
  testing_support::HeadlessWorld world;
  engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), testing_support::kPepper);
  // The first ten are complete JSON of the wrong shape or type, such as a result code given as the
  // text "0", which must not count as success. The last two are never closed and nest tens of
  // thousands deep, which would exhaust the stack of a reader that recurses without a limit.
  const std::string bodies[] = {"null",
                                "[]",
                                "42",
                                "\"text\"",
                                "{\"serverReturnCode\":\"0\"}",
                                "{\"userData\":[]}",
                                "{\"userData\":{\"gold\":\"a lot\"}}",
                                "{\"powerUpsDelta\":{}}",
                                "{\"userData\":{\"powerUps\":[{\"powerUpType\":\"x\"}]}}",
                                "{\"salt\":5}",
                                std::string(100000, '['),
                                "{\"a\":" + std::string(50000, '[')};
  for (const std::string& body : bodies) {
    engine::HttpResponse response;
    response.outcome = engine::HttpOutcome::Success;
    response.statusCode = 200;
    response.body = body;
    // The header carries a hash computed for this body, so the refusal has to come from reading
    // the body: the expected code is -1, not the -10 of a hash mismatch.
    response.headers = {{"hash", HashStringHelper::GetSha256Hash(body, "")}};
    std::string error;
    const auto answer = NetworkController::ReadSignedAnswer<UpdateUserDataResponseDTO>(response, &error);
    // The message is cut to 60 characters because the longest body has 100000.
    EXPECT_EQ(answer.serverReturnCode, -1) << body.substr(0, 60);
    // A record that fails halfway must not be handed out half filled: with a bad gold value inside
    // it, userData stays absent as a whole.
    EXPECT_FALSE(answer.userData.has_value()) << body.substr(0, 60);
    EXPECT_FALSE(error.empty());
  }
  // Overrides outlive the test body, so they are cleared by hand. The checks above are EXPECTs,
  // which do not return early, so this line is reached after a failed check.
  engine::Settings::ClearOverrides();
}

TEST_F(NetworkControllerTest, AdminRequestsNeedTheKeyAndTakeTheirAnswersUnsigned) {
  // Without the key setting nothing is sent, and the callback still runs once.
  engine::Settings::Override(std::string(NetworkController::kAdminKeySetting), "");
  Answers<GetEditorLevelResponseDTO> refused;
  w.network->GetEditorLevelRequest("editor", refused.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !refused.received.empty(); }));
  EXPECT_FALSE(refused.received[0].success);
  EXPECT_EQ(w.backend.RequestCount(), 0u);

  engine::Settings::Override(std::string(NetworkController::kAdminKeySetting), testing_support::kAdminKey);
  // The exchange itself goes well while the body says false, which tells a success read from the
  // body apart from one derived from the arrival.
  BackendScript saysFalse;
  saysFalse.members =
      engine::Json{{"success", false}, {"levelArray", engine::Json::array({{{"level", 4}, {"levelData", "e30="}}})}};
  w.backend.ScriptNext("/adminPanel/getEditorLevels", saysFalse);
  Answers<GetEditorLevelResponseDTO> levels;
  w.network->GetEditorLevelRequest("editor", levels.Callback());
  Answers<BaseResponseDTO> saved;
  w.network->SaveEditorLevelRequest("editor", {LevelEditorSaveDTO(7, "{\"id\":7}")}, saved.Callback());
  ASSERT_TRUE(w.StepUntil([&] { return !levels.received.empty() && !saved.received.empty(); }));
  EXPECT_FALSE(levels.received[0].success) << "the body's own success is taken";
  ASSERT_EQ(levels.received[0].levelArray.size(), 1u);
  // The level travels as Base64 in levelData and GetLevelJson returns the decoded text.
  EXPECT_EQ(levels.received[0].levelArray[0].GetLevelJson(), "{}");
  EXPECT_EQ(saved.received[0].serverReturnCode, 0);

  for (const auto& exchange : w.backend.Exchanges()) {
    // Neither the signature nor the session cookie belongs on admin requests; the key in the body
    // takes their place.
    EXPECT_FALSE(exchange.request.Header("hash").has_value());
    EXPECT_FALSE(exchange.request.Header("Cookie").has_value());
  }
  const engine::Json body = w.backend.LastBody("/adminPanel/saveEditorLevels");
  EXPECT_EQ(body.at("username"), "editor");
  EXPECT_EQ(body.at("data").at(0).at("level"), 7);
  // The same encoding on the way out: the level text {"id":7} is sent as this Base64 text, not as
  // nested JSON.
  EXPECT_EQ(body.at("data").at(0).at("levelData"), "eyJpZCI6N30=");
  EXPECT_TRUE(w.backend.LastBody("/adminPanel/getEditorLevels").at("data").is_null());
}

// A change the game reports to the backend is on disk before the request leaves: the coalesced
// save waiting for the end of the frame is written first.
TEST_F(NetworkControllerTest, ARequestWritesThePendingProfileSaveFirst) {
  w.profile.Start();
  w.profile.user->Token = testing_support::kToken;
  w.profile.user->SetGold(w.profile.user->GetGold() + 40);
  // Without a save waiting at this point, the check after the request would pass without proving
  // anything.
  ASSERT_TRUE(w.profile.user->HasPendingSave());
  Answers<BaseResponseDTO> claimed;
  w.network->ClaimTournamentRewardRequest(claimed.Callback());
  // Checked before the world is stepped, so the write must have happened inside the call and not
  // at the end of the frame.
  EXPECT_FALSE(w.profile.user->HasPendingSave());
  ASSERT_TRUE(w.StepUntil([&] { return claimed.received.size() == 1; }));
}

}  // namespace
