/*
 * Tests the session controller against a simulated advertising service whose answer, delay and
 * refusal can be set. A new session asks for the identifier as it is created, and the answer needs
 * further frames, so the tests script the service first, then create or ask, then step the world.
 * Outcomes are read from the controller's field, the callback's arguments, the engine's warnings
 * and the saved support log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/storage/PersistentFiles.h"
#include "game/core/ControllerManager.h"
#include "game/core/RegistryTestSupport.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "platform/device/SimulatedAdvertisingIdService.h"
#include "testing/HeadlessWorld.h"

using orvane::SessionDataController;
using platform::SimulatedAdvertisingIdService;
using testing_support::HeadlessWorld;

namespace {

class SessionDataControllerTest : public ::testing::Test {
 protected:
  // The support log is registered here, before any session exists, because a session looks it up
  // only once, in its Awake. The world is the first member and so is already built when this body
  // creates objects.
  SessionDataControllerTest() {
    registry = testing_support::CreateRegistry();
    supportLog = registry->GetGameObject()->AddComponent<orvane::SupportLogController>();
    registry->SupportLogController = supportLog;
    advertising = SimulatedAdvertisingIdService::Current();
  }
  // The support-log lines written so far.
  std::string SupportLines() {
    // Saving first brings the file up to date with the lines logged so far. A file that does not
    // exist reads as empty text, so a search in it simply finds nothing.
    supportLog->SaveLog();
    return engine::PersistentFiles::ReadAllText("support.log").value_or("");
  }
  // Adding the component runs its Awake, so the first identifier request is already out when this
  // returns.
  SessionDataController* CreateSession() {
    auto* session = registry->GetGameObject()->AddComponent<SessionDataController>();
    registry->SessionDataController = session;
    return session;
  }

  HeadlessWorld world;
  orvane::ControllerManager* registry = nullptr;
  orvane::SupportLogController* supportLog = nullptr;
  SimulatedAdvertisingIdService* advertising = nullptr;
};

TEST_F(SessionDataControllerTest, StartValuesAndReadAndClearAmounts) {
  SessionDataController* session = CreateSession();
  EXPECT_EQ(session->MapSelectedLevel, 1);
  EXPECT_EQ(session->MainMenuShowAmount, 0);
  EXPECT_EQ(session->GamePlayAmount, 0);
  EXPECT_TRUE(session->ShouldLeaderboardNicknamePopupShow);
  EXPECT_TRUE(session->ShouldTournamentNicknamePopupShow);
  EXPECT_TRUE(session->ShouldGuildNicknamePopupShow);
  EXPECT_FALSE(session->ShouldReturnMainMenuForChest);
  EXPECT_FALSE(session->ShouldCrownRushWarningShow);
  EXPECT_EQ(session->CurrentCrownRushTier, orvane::CrownRushTiers::None);
  // Still empty because no frame has been stepped since the request went out.
  EXPECT_EQ(session->AdvertisingIdentifier, "");

  session->SetLastQuestStarCollectAmount(12);
  session->SetLastTournamentStarCollectAmount(7);
  EXPECT_EQ(session->GetLastQuestStarCollectAmount(), 12);
  EXPECT_EQ(session->GetLastQuestStarCollectAmount(), 0);
  EXPECT_EQ(session->GetLastTournamentStarCollectAmount(), 7);
  EXPECT_EQ(session->GetLastTournamentStarCollectAmount(), 0);
}

TEST_F(SessionDataControllerTest, TheIdentifierIsAskedForAtCreationAndStored) {
  // Has to precede CreateSession, which sends the request that this answers.
  advertising->SetAnswer("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
  SessionDataController* session = CreateSession();
  EXPECT_EQ(advertising->RequestCount(), 1);
  EXPECT_EQ(session->AdvertisingIdentifier, "") << "the answer comes in a later frame";
  world.Step(2);
  EXPECT_EQ(session->AdvertisingIdentifier, "38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "IDFA fetched -> 38400000-8cf0-11bd-b23e-10b96e40000d"), 1);
  // The text runs from the level to the line end, which pins the level, the source name and the
  // whole message, while whatever precedes the level on the line stays open.
  EXPECT_NE(SupportLines().find(" INFO [SessionDataController] IDFA fetched -> 38400000-8cf0-11bd-b23e-10b96e40000d\n"),
            std::string::npos);
}

TEST_F(SessionDataControllerTest, TheThreeOutcomesReachTheCallback) {
  SessionDataController* session = CreateSession();
  // Lets the request made at creation finish, so that its answer cannot reach the callback meant
  // for the next one.
  world.Step(2);
  // Empty means the callback has not run, which a plain pair could not tell from a call with false
  // and an empty identifier.
  std::optional<std::pair<bool, std::string>> got;
  auto callback = [&](bool success, const std::string& id) { got = std::make_pair(success, id); };

  // Tracking is off but there is no error, so this has to count as success and deliver "abc".
  advertising->SetAnswer("abc", false, "");
  session->GetAdvertisingIdentifier(callback);
  EXPECT_FALSE(got.has_value());
  world.Step(2);
  EXPECT_EQ(got, std::make_pair(true, std::string("abc")));

  got.reset();
  advertising->SetAnswer("", false, "limited");
  session->GetAdvertisingIdentifier(callback);
  world.Step(2);
  EXPECT_EQ(got, std::make_pair(false, std::string()));
  EXPECT_EQ(session->AdvertisingIdentifier, "");
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "IDFA could not be fetched -> limited"), 1);

  got.reset();
  // The error case above already left the field empty. A planted value is needed to show that a
  // refusal clears it as well.
  session->AdvertisingIdentifier = "stale";
  advertising->SetRefuseRequests(true);
  session->GetAdvertisingIdentifier(callback);
  // No frame is stepped between the request and this check, unlike in the two cases above.
  EXPECT_EQ(got, std::make_pair(false, std::string())) << "a refusal answers at once";
  EXPECT_EQ(session->AdvertisingIdentifier, "");
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "IDFA could not request!"), 1);

  const std::string lines = SupportLines();
  EXPECT_NE(lines.find("[SessionDataController] IDFA could not be fetched -> limited\n"), std::string::npos);
  EXPECT_NE(lines.find("[SessionDataController] IDFA could not request!\n"), std::string::npos);

  // Refusal is still switched on, so this goes straight through to invoking an empty callback.
  session->GetAdvertisingIdentifier(nullptr);  // no callback is no error
}

TEST_F(SessionDataControllerTest, AnAnswerAfterTheControllerIsGoneDoesNothing) {
  // The delay keeps the answers outstanding when the host is destroyed, and the ten frames below
  // go past it.
  advertising->SetAnswerDelayFrames(5);
  // A separate object, so that destroying it takes the session away and leaves the registry
  // standing.
  auto* host = engine::GameObject::Create("Session");
  auto* session = host->AddComponent<SessionDataController>();
  bool called = false;
  session->GetAdvertisingIdentifier([&](bool, const std::string&) { called = true; });
  engine::Destroy(host);
  world.Step(10);
  // Shows that the requests were completed; without this, the callback might be silent merely
  // because no answer had come yet.
  EXPECT_EQ(advertising->PendingCount(), 0);
  EXPECT_FALSE(called);
}

// Uses no fixture, so no registry is created: the session finds no support log, and its logging
// has to do nothing while the identifier is still stored.
TEST(SessionDataWithoutRegistryTest, WorksWithoutASupportLog) {
  HeadlessWorld world;
  auto* session = engine::GameObject::Create("Session")->AddComponent<SessionDataController>();
  world.Step(2);
  EXPECT_EQ(session->AdvertisingIdentifier, SimulatedAdvertisingIdService::kZeroIdentifier);
}

}  // namespace
