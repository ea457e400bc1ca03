/*
 * Drives the upload service through a simulated start-up, clock and backend, and checks what is
 * sent, which events follow and what the profile holds afterwards. A test scripts the backend's
 * answer, changes the profile, starts an upload through SyncNow or by letting the 300 s cycle come
 * due, then steps frames until the request or event shows up. Nothing moves unless the world is
 * stepped, so the order of script, change, sync and step decides what an upload carries. The
 * recorded events are cleared between syncs in one test, while the backend's request counts keep
 * growing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/profile/UserStore.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/BackendTestSupport.h"

namespace {

using namespace orvane;
using engine::Json;
using testing_support::BackendFault;
using testing_support::BackendScript;

constexpr const char* kUpdate = "/app/updateUserData";
constexpr const char* kMigrate = "/app/syncOldUserDataForNewUpdateSystem";

// The shipped start-up run up to the menu, following the sync's events.
class SyncWorld : public testing_support::ShippedGameWorld {
 public:
  // The base class has finished the start-up before these subscriptions are made, so anything
  // raised during the start-up is not in the list.
  explicit SyncWorld(bool withToken = true) : ShippedGameWorld(withToken) {
    sync->OnSyncSuccess.Subscribe([this] { events.push_back("success"); });
    sync->OnSyncFail.Subscribe([this] { events.push_back("fail"); });
    sync->OnCheatDetected.Subscribe([this] { events.push_back("cheat"); });
  }

  // Runs most of the cycle's 300 s pause, which began during the start-up, in coarse frames; the
  // cycle fires a second or two later.
  void StepToCycle() { world.StepScaledSeconds(300.0 - (engine::Time::TimeSinceStart() - startedAt) - 2.0, 0.25); }
  // The count is the total for that path since the world was built, not since the last sync: a
  // test that has already seen one request must wait for 2 to see the next.
  bool WaitForRequests(const char* path, std::size_t count) {
    return StepUntil([&] { return backend.RequestCount(path) >= count; });
  }
  // Counts what was recorded since the last clear. One upload can add two entries, as code 2 does,
  // so the caller must ask for the number it expects or it reads the list too early.
  bool WaitForEvents(std::size_t count) {
    return StepUntil([&] { return events.size() >= count; });
  }
  // Reads the profile's own list, so it shows what the next upload still has to settle and not
  // what an upload in flight carried.
  bool FlagPending(SyncFlagEnum flag) const {
    const auto& flags = user->GetSyncFlagEnumList();
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }

  // Entries stand in the order in which they were raised, which lets a test check that "fail"
  // comes before "cheat".
  std::vector<std::string> events;
};

// The two ways to start an upload treat a missing token differently: the cycle skips its turn
// silently, while SyncNow owes its caller an event and takes the failure path.
TEST(SyncControllerTest, WithoutATokenNothingIsSentAndAnOnDemandSyncFails) {
  SyncWorld w(false);
  ASSERT_NE(w.sync, nullptr);
  EXPECT_FALSE(w.user->GetSyncFlagEnumList().empty()) << "a new profile has changes to upload";
  // 330 s is well past the 300 s pause, so the cycle has had its turn. The empty event list then
  // shows that a skipped turn is not counted as a failure and starts no lock-out.
  w.world.StepScaledSeconds(330, 0.25);
  EXPECT_EQ(w.backend.RequestCount(), 0u);
  EXPECT_TRUE(w.events.empty());

  // The switch is static and so shared by all tests in the process. It is on just for the call
  // whose log line is looked up below, then off again.
  VexoLogController::IsLoggingEnabled = true;
  w.sync->SyncNow();
  VexoLogController::IsLoggingEnabled = false;
  // Checked without stepping a frame: with no token the failure is raised inside SyncNow itself.
  EXPECT_EQ(w.events, (std::vector<std::string>{"fail"}));
  EXPECT_TRUE(w.sync->IsSyncInProgress()) << "the lock-out runs";
  EXPECT_TRUE(w.world.HasLog("UpdateUserData No Token!"));
  w.world.Step(3);
  EXPECT_EQ(w.backend.RequestCount(), 0u);
}

// The cycle's upload: after 300 s in the menu with a token and pending changes, the change upload
// carries the profile's values, members in order; the accepted answer is merged.
TEST(SyncControllerTest, TheCycleUploadsTheChangesAndMergesTheAnswer) {
  SyncWorld w;
  w.user->SetUserLevel(10);
  w.user->AddGold(120);
  w.user->IncreasePowerUpAmount(PowerUpTypes::Hint, 2);
  w.user->AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack1);
  const std::int32_t goldDeltaBefore = w.user->GetGoldDelta();
  ASSERT_EQ(goldDeltaBefore, 120);

  // The backend's copy is ahead: level 12, and it applies only 100 of the 120 gold.
  Json account = w.backend.Profile(testing_support::kToken);
  if (account.is_null()) account = Json::object();
  account["currentLevel"] = 12;
  account["gold"] = 500;
  w.backend.SetProfile(testing_support::kToken, account);
  BackendScript partly;
  // The script changes the goldDelta member of the answer and leaves its code alone, so the upload
  // still counts as accepted while 120 - 100 = 20 gold remains unsettled.
  partly.members = Json{{"goldDelta", 100}};
  w.backend.ScriptNext(kUpdate, partly);

  w.StepToCycle();
  EXPECT_EQ(w.backend.RequestCount(kUpdate), 0u) << "not before 300 s";
  // Taken before the upload because the merge opens the menu again; the wait further down needs
  // the earlier count to compare with.
  const int menusBefore = w.menuOpened;
  ASSERT_TRUE(w.WaitForRequests(kUpdate, 1));
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"success"}));
  EXPECT_EQ(w.backend.InvalidSignatureCount(), 0u);

  const Json body = w.backend.LastBody(kUpdate);
  // The keys are gathered in iteration order and compared as a list, so a member that is moved,
  // added or dropped fails the test, not just one with a wrong value.
  std::vector<std::string> names;
  for (auto it = body.begin(); it != body.end(); ++it) names.push_back(it.key());
  // clang-format off
  const std::vector<std::string> expected = {
      "salt", "isDevelopment", "deviceUniqueId", "facebookId", "gameCenterId", "googlePlayGamesId", "adId",
      "nickname", "countryCode", "country", "trackerType", "platform", "osVersion", "applicationVersion",
      "firstOpenVersion", "lastFyberOfferWallTransactionId", "sessionCountDelta", "highScoreDelta", "goldDelta",
      "winSequenceDelta", "lastLevelLostCountDelta", "registerDay", "registerTimestamp", "lastRetentionSendDay",
      "fullLifeTimestampDelta", "infiniteLifeTimestampDelta", "lastPurchaseTimestampDelta",
      "purchasedTotalGoldCountDelta", "inAppOfferEndTimestampDelta", "rewardedVideoRemainingLimitCheckDayDelta",
      "rewardedVideoRemainingLimitDelta", "rewardedReviveLastWatchDayDelta", "difficultyTierDelta",
      "levelSizeDifficultyTierDelta", "crownRushTierDelta", "pairMatchPackLevelProgressDelta",
      "starClaimMultiplierTierDelta", "piggyBankCollectedGoldCountDelta", "isSignupEventSent", "isGDPRAccepted",
      "isSurveyCompleted", "isGameRated", "isAdsRemoved", "isAdsRemovedSubscription", "isBeginnerBundlePurchased",
      "isPayer", "isWaitingHelp", "isJoinedAnyGuild", "isAutomaticPiggyBankShowAvailable", "silhouetteSkinType",
      "equippedSkinType", "lastEarnedPairMatchPack", "subscriptionType", "currentInAppOfferType",
      "lastPurchasedIncrementalOfferType", "reachLevelQuest", "collectStarQuest", "levelsDelta",
      "appliedGuildsDelta", "powerUpsDelta", "powerUpUsagesDelta", "lifeInventory", "pairMatchPackInventoryDelta",
      "purchasedProductTypesDelta", "purchasedInAppOfferTypesDelta", "purchasedSpecialOfferTypesDelta",
      "purchasedIncrementalOfferTypesDelta"};
  // clang-format on
  EXPECT_EQ(names, expected);
  // The flag travels as the number 0 and not as a JSON false.
  EXPECT_EQ(body.at("isDevelopment"), 0);
  EXPECT_EQ(body.at("goldDelta"), 120);
  EXPECT_EQ(body.at("sessionCountDelta"), 1);
  // The jump to level 10 adds one entry, the level reached; the levels 2 to 9 that were passed
  // over are not listed.
  EXPECT_EQ(body.at("levelsDelta"), (Json{1, 10}));
  EXPECT_EQ(body.at("platform"), "android");
  EXPECT_EQ(body.at("country"), "unknown");
  EXPECT_EQ(body.at("countryCode"), "unknown");
  EXPECT_EQ(body.at("applicationVersion"), engine::Application::Version());
  EXPECT_FALSE(body.at("osVersion").get<std::string>().empty());
  EXPECT_EQ(body.at("nickname"), w.user->GetNickname());
  EXPECT_EQ(body.at("equippedSkinType"), 1);
  EXPECT_EQ(body.at("silhouetteSkinType"), 2);
  EXPECT_TRUE(body.at("reachLevelQuest").contains("requiredLevel"));
  EXPECT_EQ(body.at("pairMatchPackInventoryDelta"), (Json{1, 2}));
  const auto& requests = w.backend.Exchanges(kUpdate);
  // The session token goes in a cookie. The member list above shows that the body does not repeat
  // it.
  EXPECT_EQ(requests.at(0).request.cookies.at("__session"), testing_support::kToken);

  // The merge: the backend's level and gold, what it did not apply stays, the rest is settled.
  EXPECT_EQ(w.user->GetUserLevel(), 12);
  // The player keeps all the gold earned here: 500 + 120 = 620, although the answer settles only
  // 100 of it. The other 20 stays in the delta for a later upload.
  EXPECT_EQ(w.user->GetGold(), 500 + 120);
  EXPECT_EQ(w.user->GetGoldDelta(), 20);
  ASSERT_TRUE(w.user->GetReachLevelQuest().has_value());
  EXPECT_EQ(w.user->GetReachLevelQuest()->requiredLevel, 15);
  EXPECT_TRUE(w.user->GetLevelsDelta().empty());
  EXPECT_EQ(w.user->GetSessionCountDelta(), 0);
  EXPECT_TRUE(w.user->GetPairMatchPackInventoryDelta().empty());
  EXPECT_TRUE(w.HasSupportLine("***** Sync Started"));
  EXPECT_TRUE(w.HasSupportLine("***** Sync Finished -> OK"));
  EXPECT_TRUE(w.HasSupportLine("Level Changed: Old -> 10 - New -> 12"));
  EXPECT_TRUE(w.HasSupportLine("Gold Delta Changed: Client Delta -> 120 - Server Delta -> 100 - Final Delta -> 20"));
  // The flag is gone even though 20 gold is left in the delta. Flags are cleared by what the
  // accepted upload carried, and a remainder does not mark them again.
  EXPECT_FALSE(w.FlagPending(SyncFlagEnum::Gold));
  EXPECT_FALSE(w.FlagPending(SyncFlagEnum::LevelProgress));

  // The menu opens again so every screen shows the merged profile.
  ASSERT_TRUE(w.world.StepUntil([&] { return w.menuOpened > menusBefore; }, 600));

  // The stored profile holds the merge.
  const std::string stored = engine::Preferences::GetString("current_user");
  // Parses the stored text instead of asking the live profile, so a merge that reached memory but
  // not the preferences would fail here.
  const auto reread = ParseUser(stored);
  ASSERT_TRUE(reread.has_value());
  EXPECT_EQ(reread->Level, 12);
  EXPECT_EQ(reread->GoldDelta, 20);
}

// Four syncs run on one profile, and the request counts add up across them: change and migration
// uploads stand at 1 and 1, then 2 and 1, 3 and 2, and the last sync is another migration.
TEST(SyncControllerTest, TheBackendsUpdateCodesSwitchTheUploadKindOncePerSync) {
  SyncWorld w;
  // 4 on the change upload: the migration goes out at once; 3 on that would be a second switch in
  // this sync, so it fails, and the next sync is a change upload again.
  BackendScript notNew;
  notNew.code = 4;
  BackendScript alreadyNew;
  alreadyNew.code = 3;
  w.backend.ScriptNext(kUpdate, notNew);
  w.backend.ScriptNext(kMigrate, alreadyNew);
  w.sync->SyncNow();
  // Two requests go out but one event comes back: the switch itself raises nothing, and only the
  // end of the whole sync is reported.
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(w.backend.RequestCount(kUpdate), 1u);
  EXPECT_EQ(w.backend.RequestCount(kMigrate), 1u);
  // The profile ends on the change-carrying upload although the sync failed, which is why the next
  // SyncNow goes to kUpdate.
  EXPECT_TRUE(w.user->GetIsUsingNewUpdateSystem());

  // The migration body: absolute values, lists whole, no levels list.
  const Json migration = w.backend.LastBody(kMigrate);
  EXPECT_FALSE(migration.contains("isDevelopment"));
  EXPECT_FALSE(migration.contains("levelsDelta"));
  EXPECT_EQ(migration.at("level"), w.user->GetUserLevel());
  EXPECT_EQ(migration.at("gold"), w.user->GetGold());
  EXPECT_EQ(migration.at("powerUps").size(), 4u);
  // Index 15 is the sixteenth member, so this checks the position as well as the name, which has
  // no "Delta" suffix here because the migration sends totals.
  EXPECT_EQ(std::next(migration.begin(), 15).key(), "sessionCount");

  // The failure above started the first lock-out of 1 s. Without this pause the next SyncNow would
  // be refused at once and send nothing.
  w.world.StepSeconds(1.1);
  w.events.clear();
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"success"}));
  EXPECT_EQ(w.backend.RequestCount(kUpdate), 2u);
  EXPECT_EQ(w.backend.RequestCount(kMigrate), 1u);

  // A profile still on the migration: 3 switches it to the change upload at once, in one sync.
  w.user->SetIsUsingNewUpdateSystem(false);
  // The success before this cleared the flags it carried, so a new change is made for the coming
  // upload to have something to settle.
  w.user->AddGold(1);
  w.backend.ScriptNext(kMigrate, alreadyNew);
  w.events.clear();
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"success"}));
  EXPECT_EQ(w.backend.RequestCount(kMigrate), 2u);
  EXPECT_EQ(w.backend.RequestCount(kUpdate), 3u);
  EXPECT_TRUE(w.user->GetIsUsingNewUpdateSystem());

  // An accepted migration is merged and settles every companion.
  w.user->SetIsUsingNewUpdateSystem(false);
  w.user->AddGold(7);
  w.events.clear();
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"success"}));
  EXPECT_TRUE(w.user->GetIsUsingNewUpdateSystem());
  // The migration sent the gold total with the 7 already in it. Keeping the delta as well would
  // count that gold a second time.
  EXPECT_EQ(w.user->GetGoldDelta(), 0);
  EXPECT_EQ(w.user->GetGold(), w.backend.Profile(testing_support::kToken).at("gold").get<int>());
}

TEST(SyncControllerTest, CheatsAndFailuresKeepTheFlagsAndLockUploadsOutLongerEachTime) {
  SyncWorld w;
  w.user->AddGold(5);
  BackendScript cheat;
  cheat.code = 2;
  w.backend.ScriptNext(kUpdate, cheat);
  w.sync->SyncNow();
  // Waits for two entries because code 2 raises the general failure first and the cheat event
  // after it.
  ASSERT_TRUE(w.WaitForEvents(2));
  EXPECT_EQ(w.events, (std::vector<std::string>{"fail", "cheat"}));
  EXPECT_TRUE(w.FlagPending(SyncFlagEnum::Gold));
  EXPECT_EQ(w.user->GetGoldDelta(), 5);

  // The lock-outs after failures in a row: 1 s, 2 s, 4 s. A sync asked for during one fails at once.
  w.backend.ScriptAlways(kUpdate, {BackendFault::Http500});
  // Each round tries twice around the end of a lock-out. For 1 s, the sync at 0.9 s is refused
  // without a request, and the one at 1.1 s is sent. As the second try gets through, a refused
  // sync neither restarts nor lengthens the lock-out.
  for (double lockOut : {1.0, 2.0, 4.0}) {
    const std::size_t sent = w.backend.RequestCount(kUpdate);
    w.events.clear();
    w.world.StepScaledSeconds(lockOut - 0.1, 0.05);
    w.sync->SyncNow();
    EXPECT_EQ(w.events, (std::vector<std::string>{"fail"})) << lockOut << ": refused during the lock-out";
    EXPECT_EQ(w.backend.RequestCount(kUpdate), sent);
    w.world.StepScaledSeconds(0.2, 0.05);
    w.events.clear();
    w.sync->SyncNow();
    ASSERT_TRUE(w.WaitForEvents(1)) << lockOut;
    EXPECT_EQ(w.events, (std::vector<std::string>{"fail"}));
    // Exactly one more request than at the start of the round: the refused try did not queue an
    // upload for later.
    EXPECT_EQ(w.backend.RequestCount(kUpdate), sent + 1) << lockOut;
  }
  // Four failures in a row, the cheat answer and three server errors, gave lock-outs of 1, 2, 4
  // and now 8 s. While the last one runs, WaitTime still reads 8; it is not yet doubled to 16.
  EXPECT_FLOAT_EQ(w.sync->WaitTime(), 8.0f);

  // A success resets the next lock-out to 1 s.
  w.backend.ScriptAlways(kUpdate, {});
  // Just over the running 8 s lock-out, so that this sync is sent and can succeed.
  w.world.StepScaledSeconds(8.1, 0.1);
  w.events.clear();
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"success"}));
  EXPECT_FLOAT_EQ(w.sync->WaitTime(), 1.0f);
  EXPECT_FALSE(w.FlagPending(SyncFlagEnum::Gold));
  EXPECT_EQ(w.user->GetGoldDelta(), 0);
}

TEST(SyncControllerTest, TheLockOutDoublesWithoutOverflowing) {
  float wait = 1;
  // Starting at 1, the value is 2^127 after 127 doublings, and the next would pass the largest
  // float. 300 rounds therefore spend more than half their number at the limit.
  for (int failure = 1; failure <= 300; ++failure) {
    const float next = SyncController::NextWaitTime(wait);
    ASSERT_TRUE(std::isfinite(next)) << failure;
    // Not strictly greater, because at the limit the next value equals the current one.
    ASSERT_GE(next, wait);
    wait = next;
  }
  EXPECT_EQ(SyncController::NextWaitTime(1), 2);
  EXPECT_EQ(SyncController::NextWaitTime(4), 8);
  EXPECT_EQ(wait, std::numeric_limits<float>::max());
}

// An answer without the backend's profile, a missing answer and an unverified one are failures:
// nothing of them is merged.
TEST(SyncControllerTest, AnswersThatCannotBeMergedAreFailures) {
  SyncWorld w;
  w.user->AddGold(9);
  BackendScript noProfile;
  noProfile.members = Json{{"userData", nullptr}};
  // Three different ways to be unusable: an accepted answer whose profile is null, an answer whose
  // hash does not match, and an empty body. A braced fault fills the script's first member and
  // leaves the rest at their defaults.
  const BackendScript scripts[] = {noProfile, {BackendFault::WrongHash}, {BackendFault::EmptyBody}};
  for (const BackendScript& script : scripts) {
    w.backend.ScriptNext(kUpdate, script);
    w.events.clear();
    w.sync->SyncNow();
    ASSERT_TRUE(w.WaitForEvents(1));
    EXPECT_EQ(w.events, (std::vector<std::string>{"fail"}));
    // The delta and the flag must both survive. Without the delta the gold would never reach the
    // backend, and without the flag the cycle would see nothing to upload.
    EXPECT_EQ(w.user->GetGoldDelta(), 9);
    EXPECT_TRUE(w.FlagPending(SyncFlagEnum::Gold));
    // The three failures in a row start lock-outs of 1, 2 and 4 s, so 10 s outlasts each of them
    // and the next script meets a real request instead of a refusal.
    w.world.StepScaledSeconds(10, 0.1);
  }
}

TEST(SyncControllerTest, ASyncAskedForOutsideTheMenuWaitsForTheMenu) {
  SyncWorld w;
  w.loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), false);
  // Opening a scene takes several frames, so the test waits until the gameplay scene is the active
  // one; a sync asked for earlier could still count as made in the menu.
  ASSERT_TRUE(w.world.StepUntil(
      [] { return engine::SceneManager::GetActiveScene().name == GameConstants::TOKEN_SCENE_NAME_GAMEPLAY; }, 600));
  w.world.Step(5);
  w.sync->SyncNow();
  // The wish is only remembered. No upload is under way and no lock-out starts, so neither a
  // request nor an event follows while the gameplay scene is open.
  EXPECT_FALSE(w.sync->IsSyncInProgress());
  w.world.StepSeconds(1);
  EXPECT_EQ(w.backend.RequestCount(), 0u);
  EXPECT_TRUE(w.events.empty());

  w.loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), false);
  // Loading the menu is enough to send the remembered upload; the test does not step to the cycle
  // first.
  ASSERT_TRUE(w.WaitForRequests(kUpdate, 1));
  ASSERT_TRUE(w.WaitForEvents(1));
  EXPECT_EQ(w.events, (std::vector<std::string>{"success"}));
}

TEST(SyncControllerTest, TimeScaleZeroFreezesTheCycleAndTheLockOut) {
  SyncWorld w;
  w.world.SetTimeScale(0);
  // 400 s of real time would be more than the whole 300 s pause if the pause did not follow the
  // time scale.
  w.world.StepSeconds(400, 0.25);
  EXPECT_EQ(w.backend.RequestCount(), 0u) << "the 300 s pause stands still";
  w.world.SetTimeScale(1);
  w.StepToCycle();
  ASSERT_TRUE(w.WaitForRequests(kUpdate, 1));
  ASSERT_TRUE(w.WaitForEvents(1));

  w.backend.ScriptNext(kUpdate, {BackendFault::Http500});
  w.user->AddGold(1);
  w.events.clear();
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  ASSERT_EQ(w.events, (std::vector<std::string>{"fail"}));
  w.world.SetTimeScale(0);
  // Five real seconds are longer than the 1 s lock-out that the first failure starts, so a
  // lock-out measured in real time would have ended here.
  w.world.StepSeconds(5, 0.1);
  EXPECT_TRUE(w.sync->IsSyncInProgress()) << "the lock-out stands still";
  w.world.SetTimeScale(1);
  w.world.StepScaledSeconds(1.1, 0.05);
  EXPECT_FALSE(w.sync->IsSyncInProgress());
}

// Changes made while an upload is under way go up with the next one.
TEST(SyncControllerTest, AChangeMadeDuringAnUploadSurvivesItsSuccess) {
  SyncWorld w;
  w.user->AddGold(40);
  w.user->SetUserHighScore(w.user->GetUserHighScore() + 7);
  BackendScript slow;
  // Together with a delay of 0.4 s this fault only makes the answer late: it still arrives and is
  // accepted, as the "success" below shows. The delay is the window in which the test changes the
  // profile.
  slow.fault = BackendFault::Timeout;
  slow.delaySeconds = 0.4;
  w.backend.ScriptNext(kUpdate, slow);
  w.sync->SyncNow();
  // The request must have left before the profile is touched again, otherwise the new changes
  // could be part of its body and nothing would be in flight to protect.
  ASSERT_TRUE(w.WaitForRequests(kUpdate, 1));
  // In flight: more gold, a higher score, two levels, a pack, and a flag that was already pending.
  w.user->AddGold(30);
  w.user->SetUserHighScore(w.user->GetUserHighScore() + 3);
  // Two single steps instead of one jump, so that the levels list gets two entries. From level 1
  // they would be 2 and 3.
  w.user->SetUserLevel(w.user->GetUserLevel() + 1);
  w.user->SetUserLevel(w.user->GetUserLevel() + 1);
  w.user->AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack2);
  const std::int32_t levelInFlight = w.user->GetUserLevel();
  const std::int32_t goldInFlight = w.user->GetGold();
  const std::int32_t highScoreInFlight = w.user->GetUserHighScore();
  ASSERT_TRUE(w.WaitForEvents(1));
  ASSERT_EQ(w.events, (std::vector<std::string>{"success"}));

  // The merge took the backend's values and kept, on top, what changed while it was in flight.
  const Json answered = w.backend.Profile(testing_support::kToken);
  // With G gold before the test, the upload carried G + 40 and the client stands at G + 70, so the
  // backend's total plus 30 must match the client's.
  EXPECT_EQ(answered.at("gold").get<int>() + 30, goldInFlight) << "the backend holds what was sent";
  EXPECT_EQ(w.user->GetUserLevel(), levelInFlight);
  EXPECT_EQ(w.user->GetGold(), goldInFlight);
  EXPECT_EQ(w.user->GetUserHighScore(), highScoreInFlight);
  const auto& packs = w.user->GetPairMatchPackInventory();
  EXPECT_NE(std::find(packs.begin(), packs.end(), PairMatchPacks::Pack2), packs.end());
  // The answered level is compared with the level that was sent. Compared with the present level,
  // which is two higher, it would look like a change made by the backend.
  EXPECT_FALSE(w.HasSupportLine("Level Changed")) << "the backend answered the level it was sent";

  // Only the part that was sent is taken off the delta: 70 - 40 = 30 for gold, and for the high
  // score 10 - 7 = 3.
  EXPECT_EQ(w.user->GetGoldDelta(), 30);
  EXPECT_EQ(w.user->GetUserHighScoreDelta(), 3);
  EXPECT_EQ(w.user->GetLevelsDelta(), (std::vector<std::int32_t>{levelInFlight - 1, levelInFlight}));
  EXPECT_EQ(w.user->GetPairMatchPackInventoryDelta(), (std::vector<PairMatchPacks>{PairMatchPacks::Pack2}));
  EXPECT_TRUE(w.FlagPending(SyncFlagEnum::Gold)) << "marked again while in flight";
  EXPECT_TRUE(w.FlagPending(SyncFlagEnum::PairMatchPackInventory));

  // The next upload carries exactly those changes.
  w.events.clear();
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  const Json second = w.backend.LastBody(kUpdate);
  EXPECT_EQ(second.at("goldDelta"), 30);
  EXPECT_EQ(second.at("highScoreDelta"), 3);
  EXPECT_EQ(second.at("levelsDelta"), (Json{levelInFlight - 1, levelInFlight}));
  // With the second upload settled, both sides hold the same total, so the 30 gold was neither
  // lost nor counted twice.
  EXPECT_EQ(w.backend.Profile(testing_support::kToken).at("gold").get<int>(), w.user->GetGold());
}

// A signed answer the client can read may still make a profile whose stored copy it could not
// read back (the preference file escapes the profile text once more). Such a merge is refused: the
// profile keeps its values, the changes the backend applied are settled, and both stored copies
// stay readable.
TEST(SyncControllerTest, AnAnswerTooLargeToStoreIsNotMergedAndTheStoredCopiesStayReadable) {
  SyncWorld w;
  w.user->AddGold(40);
  const std::int32_t gold = w.user->GetGold();
  Json account = w.backend.Profile(testing_support::kToken);
  if (account.is_null()) account = Json::object();
  account["gold"] = gold + 1000;
  // About 3.1 million quote characters. Each becomes two characters in the profile's JSON text and
  // four once that text is escaped again inside the preference file, so roughly 6 million
  // characters in the answer would grow to over 12 million when stored.
  account["appliedGuilds"] = Json::array({std::string(3u << 20, '"')});
  w.backend.SetProfile(testing_support::kToken, account);
  w.sync->SyncNow();
  ASSERT_TRUE(w.WaitForEvents(1));
  // The upload counts as a success although its profile is refused: the backend did accept the
  // changes, and treating it as a failure would send the same gold again.
  ASSERT_EQ(w.events, (std::vector<std::string>{"success"}));

  EXPECT_EQ(w.world.CountLog(engine::LogType::Error, "The backend's profile is not merged"), 1);
  EXPECT_TRUE(w.user->GetAppliedGuilds().empty());
  EXPECT_EQ(w.user->GetGold(), gold) << "the profile keeps its values";
  EXPECT_EQ(w.user->GetGoldDelta(), 0) << "the backend applied the gold: it is not sent again";
  // Writes out a save that is still waiting, so that the file read next reflects the profile as it
  // stands now.
  w.user->FlushPendingSave();
  const std::string prefs = engine::ReadWholeFile(engine::PersistentFiles::Path("preferences.json")).value_or("");
  EXPECT_TRUE(engine::PreferenceStore::ParseStoredText(prefs).has_value());
  // A fresh store reads the profile from storage, independent of the live controller. The check on
  // the current preference copy makes sure that the load did not fall back to another copy.
  UserStore store;
  const UserStore::LoadResult loaded = store.Load();
  ASSERT_TRUE(loaded.user.has_value());
  EXPECT_TRUE(loaded.fromCurrentPreferenceCopy);
  EXPECT_EQ(loaded.user->Gold, gold);

  // A setter that would do the same is refused too.
  const std::string nickname = w.user->GetNickname();
  // About 5.2 million quotes, or some 21 million characters after both rounds of escaping. The
  // setter leaves the old nickname in place and logs one error.
  w.user->SetNickname(std::string(5u << 20, '"'));
  EXPECT_EQ(w.user->GetNickname(), nickname);
  EXPECT_EQ(w.world.CountLog(engine::LogType::Error, "a new value of a profile field is refused"), 1);
}

TEST(SyncControllerTest, TheCycleWaitsForTheNetwork) {
  SyncWorld w;
  auto* reachability = platform::SimulatedInternetReachability::Current();
  reachability->SetInternetReachability(platform::NetworkReachability::NotReachable);
  w.StepToCycle();
  // StepToCycle stops about 2 s short of the 300 s, so these 20 s carry the cycle past its due
  // time while the device is offline.
  w.world.StepScaledSeconds(20, 0.25);
  EXPECT_EQ(w.backend.RequestCount(), 0u);
  reachability->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The upload goes out after the connection returns, with no new change and no SyncNow: the
  // pending flags outlast the time spent offline.
  ASSERT_TRUE(w.WaitForRequests(kUpdate, 1));
}

}  // namespace
