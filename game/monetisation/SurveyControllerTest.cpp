/*
 * Runs the survey controller in a simulated game against a local status server that answers with
 * scripted replies. SetUp points the settings at that server and collects each raised result in
 * `answers`, which the tests compare with the player's gold and completed flag. Most status checks
 * go through CheckFor, which sends a real request and steps the world until a new result is in.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Settings.h"
#include "game/monetisation/SurveyController.h"
#include "game/profile/NetworkController.h"
#include "platform/device/SimulatedSystemActions.h"
#include "testing/PopupTestSupport.h"
#include "testing/SurveyStatusServer.h"

using namespace orvane;
using testing_support::GameWorld;
using testing_support::ScriptedResponse;

namespace {

constexpr const char* kApiKey = "5f292ecae7db266c588b3498cc617913b540942f6dcfe442f11a278e50cad5c9";
// The key's 32 characters are used as 32 bytes of text, the length AES-256 needs; they are not
// decoded from hex.
constexpr const char* kSurveyKey = "0123456789abcdef0123456789abcdef";

class SurveyControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with a
    // half-started world or server.
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(status.Start());
    engine::Settings::Override(std::string(SurveyController::kApiKeySetting), kApiKey);
    engine::Settings::Override(std::string(SurveyController::kSurveyKeySetting), kSurveyKey);
    engine::Settings::Override(std::string(NetworkController::kSurveyStatusUrlSetting), status.StatusUrl());
    engine::Settings::Override(std::string(NetworkController::kAllowPlainHttpLoopbackSetting), "true");
    Survey().OnSurveyAssessmentResponseReceived.Subscribe(
        [this](bool completed, std::int32_t at) { answers.emplace_back(completed, at); });
  }
  // The overrides are static state, so they are cleared to keep one test's keys and addresses from
  // reaching the next.
  void TearDown() override { engine::Settings::ClearOverrides(); }
  SurveyController& Survey() { return *game.Registry().SurveyController; }

  // A status check for a player with `userId`, through the real request and the controller's
  // handler; steps until it is answered.
  void CheckFor(const std::string& userId) {
    // Counting first lets a second check in the same test wait for its own answer instead of
    // finding the earlier one.
    const std::size_t before = answers.size();
    // The request is made directly because the profile's own user id is empty here, and
    // CheckSurveyRewards would answer that without asking the server.
    game.Registry().NetworkController->SurveyGetAssessmentRequest(
        Survey().GetHexUserId(userId), kApiKey,
        [this](const SurveyGetAssessmentResponseDTO& answer) { Survey().OnSurveyGetAssessment(answer); });
    ASSERT_TRUE(game.world.StepUntil([&] { return answers.size() > before; }, 600));
  }

  GameWorld game;
  testing_support::SurveyStatusServer status{kApiKey};
  std::vector<std::pair<bool, std::int32_t>> answers;
};

TEST_F(SurveyControllerTest, ThePlayerIdIsTheEcbCipherTextInLowerCaseHex) {
  // Reference values from the openssl command line (aes-256-ecb, PKCS#7).
  struct Case {
    std::string userId;
    std::string hex;
  };
  // PKCS#7 always adds padding: 0 and 8 characters give one block of 32 digits, while 16
  // characters give two. ECB encrypts each block alone, so the last 32 digits of the third case
  // equal the whole first case.
  for (const Case& c :
       {Case{"", "8aa36241fde8df054dc325c6c695b89e"}, Case{"player-1", "0e53d1dc476abce5bbd0470b734a6b68"},
        Case{"0123456789abcdef", "f83c9a60dc0cdb98219f79d6d5db16358aa36241fde8df054dc325c6c695b89e"}}) {
    EXPECT_EQ(Survey().GetHexUserId(c.userId), c.hex) << c.userId;
  }
  // The length is passed explicitly because the first byte is zero and would otherwise end the
  // string.
  EXPECT_EQ(SurveyController::ConvertByteArrayToHexString(std::string("\x00\xab\xff", 3)), "00abff");
  EXPECT_EQ(SurveyController::Encrypt("x", "short key"), "");
}

TEST_F(SurveyControllerTest, AnEmptyUserIdIsNeitherOpenedNorChecked) {
  ASSERT_EQ(game.User().GetUserId(), "");
  auto& actions = *platform::SimulatedSystemActions::Current();
  // Only the growth of this count matters, so requests made before the call do not disturb the
  // check.
  const std::size_t opened = actions.Requests().size();
  Survey().OpenSurvey();
  EXPECT_EQ(actions.Requests().size(), opened);
  game.User().SetGold(0);
  Survey().CheckSurveyRewards();
  // No step lies between the call and this check, so the result has to be raised within the call
  // itself.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::int32_t>>{{false, 0}}));
  // The steps give a wrongly sent request time to reach the server before its count is read.
  game.world.Step(10);
  EXPECT_EQ(status.Server().RequestCount(), 0u);
  EXPECT_EQ(game.User().GetGold(), 0);
}

TEST_F(SurveyControllerTest, AnswersOfTheStatusServerPayTwoHundredGoldOnce) {
  game.User().SetGold(5);
  game.User().SetIsSurveyCompleted(false);
  status.Answer(
      {200, R"({"code":200,"message":"ok","data":{"completed":true,"disqualified":false,"completed_at":1700}})"});
  CheckFor("player-1");
  CheckFor("player-1");
  // Both answers are reported as completed although only the first one pays: 5 + 200 = 205, not
  // 405.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::int32_t>>{{true, 1700}, {true, 1700}}));
  EXPECT_EQ(game.User().GetGold(), 205);
  EXPECT_TRUE(game.User().GetIsSurveyCompleted());
  const auto requests = status.Server().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target,
            std::string(testing_support::SurveyStatusServer::kPath) + "?id=0e53d1dc476abce5bbd0470b734a6b68");
}

TEST_F(SurveyControllerTest, FailedOrIncompleteAnswersPayNothing) {
  struct Case {
    const char* what;
    ScriptedResponse response;
    std::pair<bool, std::int32_t> raised;
  };
  // The first case keeps its time of 1234 because the answer itself succeeded. The others carry no
  // usable success, so the time falls back to 0, even where the body claims completion at 9.
  const std::vector<Case> cases = {
      {"not completed", {200, R"({"code":200,"data":{"completed":false,"completed_at":1234}})"}, {false, 1234}},
      {"a code other than 200", {200, R"({"code":500,"data":{"completed":true,"completed_at":9}})"}, {false, 0}},
      {"a status other than 200", {503, R"({"code":200,"data":{"completed":true,"completed_at":9}})"}, {false, 0}},
      {"an empty body", {200, ""}, {false, 0}},
      {"not JSON", {200, "<html>oops</html>"}, {false, 0}},
  };
  for (const Case& c : cases) {
    // Results, gold and flag are reset for each case, so a payment in one cannot hide or cause a
    // failure in the next.
    answers.clear();
    game.User().SetGold(5);
    game.User().SetIsSurveyCompleted(false);
    status.Answer(c.response);
    CheckFor("player-1");
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::int32_t>>{c.raised})) << c.what;
    EXPECT_EQ(game.User().GetGold(), 5) << c.what;
    EXPECT_FALSE(game.User().GetIsSurveyCompleted()) << c.what;
  }
  // A wrong key is refused by the server.
  answers.clear();
  // The scripted reply would pay, so a result of (false, 0) can only come from the refused key.
  status.Answer({200, R"({"code":200,"data":{"completed":true,"completed_at":9}})"});
  game.Registry().NetworkController->SurveyGetAssessmentRequest(
      Survey().GetHexUserId("player-1"), "wrong",
      [this](const SurveyGetAssessmentResponseDTO& answer) { Survey().OnSurveyGetAssessment(answer); });
  ASSERT_TRUE(game.world.StepUntil([&] { return !answers.empty(); }, 600));
  EXPECT_EQ(answers.front(), (std::pair<bool, std::int32_t>{false, 0}));
  EXPECT_EQ(game.User().GetGold(), 5);
}

}  // namespace
