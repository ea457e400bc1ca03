// The leaderboard and referral answers read straight from the body into their records: for every
// body the client reads exactly what it read through the body's document before (the record, its
// code and the reason it gives for a body it does not take).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpResponse.h"
#include "game/core/GameConstants.h"
#include "game/core/HashStringHelper.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"

namespace {

using namespace orvane;
using engine::Json;

// A signed answer read the way the client read every answer before: an answer with a body, the
// body's whole document, then its mapping, then the hash.
template <class T>
T ReadThroughDocument(const engine::HttpResponse& response, std::string& why) {
  T record{};
  if (!NetworkController::CheckResponseValid(response)) {
    why = "status " + std::to_string(response.statusCode);
    return record;
  }
  const auto json = engine::ParseJson(response.body);
  if (!json) {
    why = "the body is not JSON";
    return record;
  }
  try {
    T parsed{};
    from_json(*json, parsed);
    record = std::move(parsed);
  } catch (const nlohmann::json::exception& e) {
    why = std::string("the body does not fit the record: ") + e.what();
    return record;
  }
  if (!HashStringHelper::VerifySha256Hash(response.body, record.salt, response.GetResponseHeader("hash"))) {
    why = "the answer's hash does not match";
    record.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::InvalidHash);
  }
  return record;
}

class LeaderboardAnswerReading : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Override(std::string(GameConstants::TOKEN_HASH_SALT_PASSWORD), "ReadingPep");
  }
  void TearDown() override { engine::Settings::ClearOverrides(); }

  // A signed answer whose hash holds for the salt "77".
  static engine::HttpResponse Answer(const std::string& body) {
    engine::HttpResponse response;
    response.statusCode = 200;
    response.outcome = engine::HttpOutcome::Success;
    response.body = body;
    response.headers = {{"hash", HashStringHelper::GetSha256Hash(body, "77")}};
    return response;
  }

  template <class T>
  static void ExpectReadAlike(const std::string& body) {
    SCOPED_TRACE(::testing::PrintToString(body.substr(0, 160)));
    const engine::HttpResponse response = Answer(body);
    std::string why;
    const T read = NetworkController::ReadSignedAnswer<T>(response, &why);
    std::string documentWhy;
    const T document = ReadThroughDocument<T>(response, documentWhy);
    EXPECT_EQ(read.serverReturnCode, document.serverReturnCode);
    EXPECT_EQ(engine::ToJsonText(read), engine::ToJsonText(document));
    EXPECT_EQ(why, documentWhy);
  }

  static void ExpectBothRecordsReadAlike(const std::string& body) {
    ExpectReadAlike<GetAllLeaderboardsResponseDTO>(body);
    ExpectReadAlike<ClaimReferralGiftsResponseDTO>(body);
  }
};

std::string Rows(int count, const std::string& row) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += (i ? "," : "") + row;
  return "[" + rows + "]";
}

const char* const kPlayer =
    R"({"userId":"u1","nickname":"Ann","countryCode":"tr","teamId":"t","teamName":"T","rank":1,)"
    R"("currentLevel":40,"highScore":900})";
const char* const kTeam =
    R"({"teamId":"t","teamName":"T","teamDescription":"d","countryCode":"fr","teamRank":2,"badgeId":3,)"
    R"("totalTeamScore":5000})";

std::string Boards(const std::string& players, const std::string& teams, const std::string& friends) {
  return R"({"salt":"77","serverReturnCode":0,"serverTimestamp":1800000000,"leaderboards":[)"
         R"({"leaderboardType":"global","leaderboard":)" +
         players + R"(}],"teamLeaderboards":[{"teamLeaderboardType":"local","teamLeaderboard":)" + teams +
         R"(}],"friendLeaderboards":[{"serverReturnCode":0,"friendLeaderboard":)" + friends + "}]}";
}

TEST_F(LeaderboardAnswerReading, EveryBodyReadsAsItsDocumentReads) {
  std::vector<std::string> bodies;
  // The fuzz corpus of these answers.
  const std::filesystem::path corpus =
      std::filesystem::path(ORVANE_SOURCE_DIR) / "testing/fuzz/corpus/leaderboard_answer";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    bodies.push_back(text.str());
  }
  ASSERT_GE(bodies.size(), 3u);
  const std::string sample = Boards(Rows(3, kPlayer), Rows(2, kTeam), Rows(2, kPlayer));
  bodies.push_back(sample);
  // Boards of ten thousand rows.
  bodies.push_back(Boards(Rows(10'000, kPlayer), Rows(10'000, kTeam), Rows(10'000, kPlayer)));
  // Markup, escapes and every script in the texts, which stay as given.
  bodies.push_back(Boards(
      R"([{"nickname":"<b>Bo</b><script>x</script>","teamName":"&amp; \"q\" \\ \/ \u00e9\ud83d\ude00\n","userId":""}])",
      R"([{"teamDescription":"<color=#f00>red</color>\u0000end","teamName":"\u4e2d\u6587"}])", "[]"));
  // Wrong member types, null members, absent and unknown ones, a name given twice.
  for (const char* row : {
           R"({"rank":"1"})",
           R"({"rank":1.5})",
           R"({"rank":2147483648})",
           R"({"currentLevel":-2147483649})",
           R"({"highScore":true})",
           R"({"nickname":7})",
           R"({"nickname":null,"rank":null})",
           R"({"userId":["a"]})",
           R"({"odd":{"deep":[1,2,{"x":null}]},"rank":3})",
           R"({"rank":3,"rank":4})",
           R"({"rank":"x","rank":4})",
           R"({"rank":4,"rank":null})",
           "null",
           "[]",
           "5",
       }) {
    bodies.push_back(Boards(std::string("[") + row + "]", "[]", "[]"));
    bodies.push_back(Boards("[]", std::string("[") + row + "]", "[]"));
    bodies.push_back(Boards("[]", "[]", std::string("[") + row + "]"));
  }
  for (const char* envelope : {
           R"({"salt":"77","serverReturnCode":"0"})",
           R"({"salt":77,"serverReturnCode":0})",
           R"({"salt":"78","serverReturnCode":0})",
           R"({"salt":"77","serverReturnCode":0,"leaderboards":{}})",
           R"({"salt":"77","serverReturnCode":0,"leaderboards":null,"teamLeaderboards":[null]})",
           R"({"salt":"77","serverReturnCode":0,"friendLeaderboards":[{"friendLeaderboard":[]},{"salt":5}]})",
           R"({"salt":"77","serverReturnCode":0,"remainingReferralGifts":[{"giftId":1},{}]})",
           R"({"salt":"77","serverReturnCode":0,"remainingReferralGifts":"none"})",
           R"({"salt":"77","serverReturnCode":0,"salt":"77"})",
           R"([{"salt":"77"}])",
           "",
           "  ",
       }) {
    bodies.push_back(envelope);
  }
  // Nesting up to the default depth and past it, inside an unknown member.
  for (int depth : {63, 64}) {
    bodies.push_back(R"({"salt":"77","serverReturnCode":0,"extra":)" + std::string(depth, '[') +
                     std::string(depth, ']') + "}");
  }
  for (const std::string& body : bodies) ExpectBothRecordsReadAlike(body);
  // Every cut of a whole answer.
  for (std::size_t n = 0; n < sample.size(); ++n) ExpectBothRecordsReadAlike(sample.substr(0, n));
}

}  // namespace
