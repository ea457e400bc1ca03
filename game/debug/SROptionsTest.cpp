// The debug options through the shipped game: the real start-up into the menu, the registry's
// controllers, levels entered as the menu enters them, and the fake backend for the team and the
// user deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/core/VexoLocalNotificationController.h"
#include "game/debug/DebugOptionRunner.h"
#include "game/debug/DebugPanelModel.h"
#include "game/debug/SROptions.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/teams/GuildTestSupport.h"
#include "platform/notifications/SimulatedLocalNotifications.h"

namespace orvane {
namespace {

using testing_support::BackendScript;

// Looks a path up in one model built on first use and kept for the whole run, so the returned
// reference stays usable across tests. A path that matches nothing throws, so a mistyped or
// renamed option fails its test with the path in the message instead of dereferencing null.
const DebugEntry& Entry(const std::string& path) {
  static const DebugPanelModel model;
  const DebugEntry* entry = model.Find(path);
  if (entry == nullptr) throw std::invalid_argument("no debug entry " + path);
  return *entry;
}
// Meant for buttons, since `press` is the action they fill in. Calling an empty std::function
// throws std::bad_function_call, so fields go through `Entry(path).write(value)` instead.
std::string Press(const std::string& path) { return Entry(path).press(); }

bool HasPack(const UserController& user, PairMatchPacks pack) {
  const auto& packs = user.GetPairMatchPackInventory();
  return std::find(packs.begin(), packs.end(), pack) != packs.end();
}

// The panel order: categories as first declared, ascending sort within one, and every entry with
// its kind as the testers' list names it.
TEST(SROptionsTest, ThePanelListsEveryEntryByCategoryThenSort) {
  std::vector<std::string> lines;
  for (const DebugEntry* e : DebugPanelModel().Ordered()) {
    // The suffix folds the kind into the compared text, so a button that becomes a field fails
    // here too. It does not tell the kinds of field apart.
    lines.push_back(e->Path() + (e->IsField() ? " (field)" : ""));
  }
  // The whole list is compared at once, so an added, removed, renamed or moved option fails the
  // test until this list is changed with it.
  const std::vector<std::string> expected = {"Game/Restart Level",
                                             "Game/Decrease 60 Seconds",
                                             "Game/Decrease 180 Seconds",
                                             "Game/Finish Level",
                                             "User/User Level (field)",
                                             "User/User Difficulty Tier (field)",
                                             "User/Full Powerup",
                                             "User/Reset Powerup",
                                             "User/Add 1000 Gold",
                                             "User/Reset Gold",
                                             "User/Ads Removed (field)",
                                             "User/Earn Life",
                                             "User/Loose Life",
                                             "User/Full Life",
                                             "User/Infinite Life",
                                             "User/Reset Infinite Life",
                                             "User/Clear User",
                                             "User/User Log ID",
                                             "User/Piggy 300",
                                             "User/Piggy 600",
                                             "UserABStatus/Control Group",
                                             "UserABStatus/Adaptive Banner AB",
                                             "UserABStatus/Get Current AB",
                                             "Pack/Unlock Until New Packs",
                                             "Pack/Unlock Until Next Pack",
                                             "Pack/Target Pack (field)",
                                             "Pack/Unlock Until Target Pack",
                                             "Pack/Show Pack Reward Preview",
                                             "Pack/Unlock All Packs",
                                             "Pack/Clear All Packs",
                                             "Ad/Show Max Mediation Debugger",
                                             "Ad/Show Interstitial",
                                             "Ad/Show Rewarded",
                                             "Ad/Show Cross Promotion Interstitial",
                                             "Ad/Show Cross Promotion Rewarded",
                                             "Notification/Test Local Notification",
                                             "Level/Open Test Level",
                                             "Misc/Check ATT status on old versions",
                                             "Misc/Add 249900 Star for Events",
                                             "Misc/Crash Game"};
  EXPECT_EQ(lines, expected);
}

// A request reads as an optional "Scene:" prefix, the entry's path and, for a field, "=value".
// Parsing needs no started game, which is why this test creates none.
TEST(SROptionsTest, CommandLineRequestsAreCheckedAtOnce) {
  struct Case {
    const char* text;
    bool ok;
    const char* scene;
    // Empty for a button. Keeping "no value" apart from 0 matters because 0 is a real value for a
    // field.
    std::optional<int> value;
  };
  // Without a prefix the scene is "MenuScene". A pack may be given by name or by number, and the
  // number is one above the one in the name: "Pack5" gives 6. The upper edge is tried both ways:
  // 83 is taken and 84 refused, and "Pack83" is not a known name. The other refusals are an
  // unknown path, a value that does not fit its field, a missing value, a value given to a button
  // and an empty scene name.
  const Case cases[] = {
      {"User/Add 1000 Gold", true, "MenuScene", std::nullopt},
      {"GameplayScene:Game/Finish Level", true, "GameplayScene", std::nullopt},
      {"User/User Level=12", true, "MenuScene", 12},
      {"User/Ads Removed=true", true, "MenuScene", 1},
      {"Pack/Target Pack=Pack5", true, "MenuScene", 6},
      {"Pack/Target Pack=83", true, "MenuScene", 83},
      {"User/Nothing Here", false, "", std::nullopt},
      {"User/User Level=twelve", false, "", std::nullopt},
      {"User/User Level=", false, "", std::nullopt},
      {"User/Add 1000 Gold=5", false, "", std::nullopt},
      {"User/Ads Removed=maybe", false, "", std::nullopt},
      {"Pack/Target Pack=Pack83", false, "", std::nullopt},
      {"Pack/Target Pack=84", false, "", std::nullopt},
      {":User/Add 1000 Gold", false, "", std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh text for each case, so a message left by an earlier refusal cannot satisfy the check
    // below.
    std::string error;
    const auto request = ParseDebugOptionRequest(c.text, error);
    EXPECT_EQ(request.has_value(), c.ok) << c.text;
    if (!request) {
      EXPECT_FALSE(error.empty()) << c.text;
      // A refused request holds no value, so the loop must move on before the optional is
      // dereferenced.
      continue;
    }
    EXPECT_EQ(request->scene, c.scene) << c.text;
    EXPECT_EQ(request->value, c.value) << c.text;
  }
}

// Each user and pack option through the registry of the started game.
TEST(SROptionsTest, UserAndPackOptionsActOnTheProfileAtOnce) {
  // All cases share this one game and its profile, so each starts from what the previous ones
  // left. A case that depends on a certain start sets it in its `before` step.
  testing_support::StartedGame game;
  UserController& user = game.User();
  struct Case {
    const char* path;
    // May be left empty when the case needs no preparation.
    std::function<void(UserController&)> before;
    std::function<void(UserController&)> check;
  };
  // The starting values are chosen so that the result can only come from the right action. Gold of
  // 5 must end at 1005, which tells adding from setting, and 77 must end at 0.
  const std::vector<Case> cases = {
      {"User/Add 1000 Gold", [](UserController& u) { u.SetGold(5); },
       [](UserController& u) { EXPECT_EQ(u.GetGold(), 1005); }},
      {"User/Reset Gold", [](UserController& u) { u.SetGold(77); },
       [](UserController& u) { EXPECT_EQ(u.GetGold(), 0); }},
      {"User/Full Powerup",
       {},
       [](UserController& u) {
         // A lower bound rather than an exact amount, so the check does not depend on what the
         // profile held before the press.
         for (PowerUpTypes t :
              {PowerUpTypes::Hint, PowerUpTypes::Shuffle, PowerUpTypes::ExtraTime, PowerUpTypes::Magnet})
           EXPECT_GE(testing_support::PowerUpStock(u, t), 10000) << engine::EnumName(t);
       }},
      {"User/Reset Powerup", [](UserController& u) { u.IncreasePowerUpAmount(PowerUpTypes::Hint, 9); },
       [](UserController& u) {
         for (const PowerUpDTO& p : u.GetPowerUpList())
           EXPECT_EQ(p.powerUpAmount, 0) << engine::EnumName(p.powerUpType);
       }},
      {"User/Reset Infinite Life", [](UserController& u) { u.SetInfiniteLifeTimestamp(123456); },
       [](UserController& u) { EXPECT_EQ(u.GetInfiniteLifeTimestamp(), 0); }},
      {"User/Piggy 300", {}, [](UserController& u) { EXPECT_EQ(u.GetPiggyBankCollectedGoldCount(), 300); }},
      {"User/Piggy 600", {}, [](UserController& u) { EXPECT_EQ(u.GetPiggyBankCollectedGoldCount(), 600); }},
      {"UserABStatus/Control Group", {}, [](UserController& u) { EXPECT_EQ(u.GetAdaptiveBannerLatestABStatus(), -1); }},
      {"UserABStatus/Adaptive Banner AB",
       {},
       [](UserController& u) { EXPECT_EQ(u.GetAdaptiveBannerLatestABStatus(), 1); }},
      {"Pack/Clear All Packs",
       [](UserController& u) { u.AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack9); },
       [](UserController& u) {
         // The inventory must be exactly the one default pack: Pack9, added just before, has to be
         // gone, and the last earned pack and the progress must fall back with it.
         EXPECT_EQ(u.GetPairMatchPackInventory(), std::vector<PairMatchPacks>{PairMatchPacks::Default});
         EXPECT_EQ(u.GetLastEarnedPairMatchPack(), PairMatchPacks::Default);
         EXPECT_EQ(u.GetPairMatchPackLevelProgress(), 0);
       }},
      {"Pack/Unlock All Packs",
       {},
       [](UserController& u) {
         // Together with Pack82 as the last earned one, this count pins the end of the pack list.
         // A new pack changes both lines and the limits in the command line cases.
         EXPECT_EQ(u.GetPairMatchPackInventory().size(), 84u);
         EXPECT_EQ(u.GetLastEarnedPairMatchPack(), PairMatchPacks::Pack82);
       }},
      {"Pack/Unlock Until New Packs", [](UserController& u) { u.SetPairMatchPackInventory({PairMatchPacks::Default}); },
       [](UserController& u) {
         // This option stops one short of the final pack. The inventory is cut to the default pack
         // beforehand because the previous case left Pack82 in it, which would blur the check that
         // Pack82 is not granted.
         EXPECT_EQ(u.GetLastEarnedPairMatchPack(), PairMatchPacks::Pack81);
         EXPECT_FALSE(HasPack(u, PairMatchPacks::Pack82));
         EXPECT_TRUE(HasPack(u, PairMatchPacks::Pack81));
       }},
  };
  for (const Case& c : cases) {
    // Calling an empty std::function throws, so cases without preparation skip this step.
    if (c.before) c.before(user);
    // An empty answer means the option acted. Checking it first separates a controller that was
    // not found from an action with the wrong result.
    EXPECT_EQ(Press(c.path), "") << c.path;
    c.check(user);
  }
  // The fields read the profile at each draw and write it at once.
  EXPECT_EQ(Entry("User/User Level").write(12), "");
  EXPECT_EQ(user.GetUserLevel(), 12);
  // Changes the profile behind the field's back: the next read must show 40, not the 12 written
  // through the panel.
  user.SetUserLevel(40);
  EXPECT_EQ(DebugPanelModel::ValueText(Entry("User/User Level")), "40");
  EXPECT_EQ(Entry("User/Ads Removed").write(1), "");
  EXPECT_TRUE(user.IsAdsRemoved());
  // A yes/no field is written as 0 or 1 but drawn as a word.
  EXPECT_EQ(DebugPanelModel::ValueText(Entry("User/Ads Removed")), "true");
  // The log lines go to the engine log at warning level.
  game.world.ClearLog();
  // Starts from 1 so that the -1 in the log line must be the value after the press, not the one
  // before it.
  user.SetAdaptiveBannerLatestABStatus(1);
  Press("UserABStatus/Control Group");
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "-------------- Current AB -> -1"), 1);
  Press("User/User Log ID");
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "Ad Id -> "), 1);
  Press("Misc/Check ATT status on old versions");
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "ATT Status -> "), 1);
}

// The target itself is not granted: with Pack5 chosen, the unlocked packs end at Pack4. The
// default pack is the floor, so None, Default and Pack1 all end there.
TEST(SROptionsTest, UnlockUntilTargetPackEndsBelowTheTarget) {
  testing_support::StartedGame game;
  UserController& user = game.User();
  struct Case {
    PairMatchPacks target;
    PairMatchPacks last;
  };
  for (const Case& c :
       {Case{PairMatchPacks::None, PairMatchPacks::Default}, Case{PairMatchPacks::Default, PairMatchPacks::Default},
        Case{PairMatchPacks::Pack1, PairMatchPacks::Default}, Case{PairMatchPacks::Pack5, PairMatchPacks::Pack4}}) {
    // Pack20 and a progress of 3 lie beyond what each target allows, so the button has to take
    // packs away and reset the progress, not just add. This is repeated for each target because
    // the rounds share one profile.
    user.AddPairMatchPackToPairMatchPackInventory(PairMatchPacks::Pack20);
    user.SetPairMatchPackLevelProgress(3);
    // The field stores the choice in a static of PairController, and the button pressed next works
    // from it, so the write has to succeed first.
    ASSERT_EQ(Entry("Pack/Target Pack").write(static_cast<int>(c.target)), "");
    EXPECT_EQ(PairController::TargetPackSROptions, c.target);
    EXPECT_EQ(Press("Pack/Unlock Until Target Pack"), "");
    std::vector<PairMatchPacks> expected;
    // Builds the full run of pack values from 0 up to and including the last expected one.
    for (int v = 0; v <= static_cast<int>(c.last); ++v) expected.push_back(static_cast<PairMatchPacks>(v));
    // A copy, so sorting it for the comparison leaves the profile's own order alone. The order in
    // which packs were granted is not part of the check.
    std::vector<PairMatchPacks> held = user.GetPairMatchPackInventory();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected) << engine::EnumName(c.target);
    EXPECT_EQ(user.GetLastEarnedPairMatchPack(), c.last) << engine::EnumName(c.target);
    EXPECT_EQ(user.GetPairMatchPackLevelProgress(), 0);
  }
  // The static outlives this game, so it is put back to None to keep the choice from reaching
  // later tests in the same process.
  PairController::TargetPackSROptions = PairMatchPacks::None;

  // On the last pack the next pack is the last one itself: the progress comes from its own offset.
  PairController& pairs = *game.Registry().PairController;
  user.SetLastEarnedPairMatchPack(pairs.GetLastPairMatchPack());
  EXPECT_EQ(Press("Pack/Unlock Until Next Pack"), "");
  // The expected progress is one level short of the next pack's offset and never negative: an
  // offset of 10 gives 9, an offset of 0 gives 0.
  EXPECT_EQ(
      user.GetPairMatchPackLevelProgress(),
      std::max(0, pairs.GetPairMatchPackLevelOffset(pairs.GetNextPairMatchPack(pairs.GetLastPairMatchPack())) - 1));
}

// Lives, the test notification, the ads, the event stars and the test level, through the started
// game's registry and platform layers.
TEST(SROptionsTest, LifeNotificationAdAndLevelOptionsReachTheirControllers) {
  testing_support::CourseGame game;
  LifeController& lives = game.Lives();
  UserController& user = game.User();
  Press("User/Full Life");
  // The full count is read from the controller rather than fixed here, so a change to the maximum
  // leaves the test valid.
  const int full = lives.GetCurrentLife();
  EXPECT_TRUE(lives.IsLifeFull());
  Press("User/Loose Life");
  EXPECT_EQ(lives.GetCurrentLife(), full - 1);
  Press("User/Earn Life");
  EXPECT_EQ(lives.GetCurrentLife(), full);
  // Takes one life away first, so that the full state seen after "Infinite Life" comes from that
  // option.
  Press("User/Loose Life");
  Press("User/Infinite Life");
  EXPECT_TRUE(lives.IsLifeFull());
  EXPECT_TRUE(lives.IsLifeInfinite());
  Press("User/Reset Infinite Life");
  EXPECT_FALSE(lives.IsLifeInfinite());

  platform::SimulatedLocalNotifications* phone = platform::SimulatedLocalNotifications::Current();
  ASSERT_NE(phone, nullptr);
  VexoLocalNotificationController::Instance()->Initialize(false);
  // Counted after the initialisation, so anything sent during it is not taken for the test
  // notification.
  const std::size_t sent = phone->Sent().size();
  EXPECT_EQ(Press("Notification/Test Local Notification"), "");
  // An assertion that stops the test, because `back()` on an empty list would be undefined.
  ASSERT_EQ(phone->Sent().size(), sent + 1);
  const platform::ScheduledNotification& note = phone->Sent().back();
  EXPECT_EQ(note.notification.title, "Orvane");
  EXPECT_EQ(note.notification.text, "❤️ Life is Full ❤️");
  EXPECT_EQ(note.notification.smallIcon, "ic_stat_onesignal_default");
  EXPECT_EQ(note.notification.largeIcon, "ic_onesignal_large_icon_default");
  EXPECT_EQ(note.notification.repeatIntervalMilliseconds, 0);
  // The delay is 10000 ms, ten seconds, measured from the note's own scheduling time, so the clock
  // at the moment of the test does not matter.
  EXPECT_EQ(note.notification.fireTimeLocalMilliseconds - note.scheduledAtLocalMilliseconds, 10000);

  EXPECT_EQ(Press("Ad/Show Max Mediation Debugger"), "the ad mediation is not started in this build");
  // These presses are checked just for having acted; what the ads show or the stars change is not
  // looked at here.
  for (const char* path : {"Ad/Show Interstitial", "Ad/Show Rewarded", "Ad/Show Cross Promotion Interstitial",
                           "Ad/Show Cross Promotion Rewarded", "Misc/Add 249900 Star for Events"}) {
    EXPECT_EQ(Press(path), "") << path;
  }
  game.world.Step(10);

  // The tier is capped at the configured highest tier.
  Entry("User/User Difficulty Tier").write(2);
  EXPECT_EQ(user.GetUserDifficultyTier(), 2);
  Entry("User/User Difficulty Tier").write(100000);
  // The cap comes from configuration, so the test asks only that the huge value was cut down. The
  // write of 2 above must stay within that cap to be kept as it is.
  EXPECT_LT(user.GetUserDifficultyTier(), 100000);

  game.WaitForSceneChange();
  EXPECT_EQ(Press("Level/Open Test Level"), "");
  // Opening the test level rewrites the profile: level -100, Pack37 as the last earned pack and
  // all 84 packs held. That is why it comes last in this test.
  EXPECT_EQ(user.GetUserLevel(), -100);
  EXPECT_EQ(user.GetLastEarnedPairMatchPack(), PairMatchPacks::Pack37);
  EXPECT_EQ(user.GetPairMatchPackInventory().size(), 84u);
  // The press only starts the scene change, so the game is stepped until the gameplay scene is the
  // active one.
  EXPECT_TRUE(game.world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "GameplayScene"; }, 600));
}

// The level options act only inside a level entered as the menu enters it.
TEST(SROptionsTest, LevelOptionsActInsideALevelOnly) {
  testing_support::CourseGame game;
  UserController& user = game.User();
  for (const char* path : {"Game/Decrease 60 Seconds", "Game/Decrease 180 Seconds", "Game/Finish Level"}) {
    // The refusal text is compared in full because it is what the tester reads, and the command
    // line prints it too.
    EXPECT_EQ(Press(path), "no level is being played") << path;
  }
  EXPECT_EQ(Press("Pack/Show Pack Reward Preview"), "no pack reward screen in this scene");

  // Must succeed before going on, since the course controller is dereferenced on the next line.
  ASSERT_TRUE(game.OpenLevel(17));
  GamePlaySceneController& course = *game.Course();
  const int before = course.CountdownSeconds;
  EXPECT_EQ(Press("Game/Decrease 60 Seconds"), "");
  // The countdown is cut but stops at 1: 200 becomes 140, while 45 becomes 1.
  EXPECT_EQ(course.CountdownSeconds, std::max(1, before - 60));
  // With the first press these take off 420 seconds in total, enough to reach the floor from a
  // countdown of up to 421. For example, 300 goes to 240, then 60, then 1.
  Press("Game/Decrease 180 Seconds");
  Press("Game/Decrease 180 Seconds");
  EXPECT_EQ(course.CountdownSeconds, 1) << "never below 1 s";
  const std::size_t packsBefore = user.GetPairMatchPackInventory().size();
  EXPECT_EQ(Press("Pack/Show Pack Reward Preview"), "");
  EXPECT_EQ(user.GetPairMatchPackInventory().size(), packsBefore + 1) << "the preview grants the next pack";
  EXPECT_EQ(Press("Game/Finish Level"), "");
  // Finishing takes effect over the following steps. The result of the wait is not used, because
  // the check after it reports the state actually reached.
  game.world.StepUntil([&] { return course.CurrentState == GameStates::AfterGame; }, 300);
  EXPECT_EQ(course.CurrentState, GameStates::AfterGame);
  game.world.StepUntil([&] { return user.GetUserLevel() == 18; }, 600);
  EXPECT_EQ(user.GetUserLevel(), 18) << "the level ends as won";

  // "Restart Level" at level 1 keeps 1 and opens the gameplay scene anew.
  game.WaitForSceneChange();
  user.SetUserLevel(1);
  // Taken before the press, so the wait below can tell the new course controller from the old one.
  const engine::Ref<GamePlaySceneController> previous(game.Course());
  EXPECT_EQ(Press("Game/Restart Level"), "");
  EXPECT_EQ(user.GetUserLevel(), 1);
  // Both conditions are needed: the old controller may still be there right after the press, and
  // there may be none while the scenes change.
  EXPECT_TRUE(game.world.StepUntil([&] { return game.Course() != nullptr && game.Course() != previous.Get(); }, 600));
}

// One run of the clear-user sequence. An empty code leaves that request to the fake backend's
// normal answer; a code scripts a refusal. `cleared` tells whether the local data should be gone
// at the end.
struct ClearUserCase {
  const char* name;
  bool inTeam;
  std::optional<int> leaveCode;   // scripted answer of the leave
  std::optional<int> deleteCode;  // scripted answer of the deletion
  bool cleared;
};

TEST(SROptionsTest, ClearUserLeavesTheTeamFirstAndKeepsEverythingOnAnyRefusal) {
  const ClearUserCase cases[] = {
      {"no team, deleted", false, std::nullopt, std::nullopt, true},
      {"in a team, left and deleted", true, std::nullopt, std::nullopt, true},
      {"in a team, leave refused", true, 73, std::nullopt, false},
      {"no team, deletion refused", false, std::nullopt, 5, false},
  };
  for (const ClearUserCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, because a successful run wipes the profile and would spoil the
    // next one.
    testing_support::TeamGame game;
    UserController& user = *game.w.user;
    if (c.inTeam) {
      game.Seed("t1", testing_support::TeamBody("Owls", 1, "lead"));
      ASSERT_EQ(game.Join("t1"), ReturnCodes::OK);
    }
    // Plants one mark in each of the three places the sequence clears: the profile, the
    // preferences and the progress file. A refusal has to leave all three in place.
    user.SetGold(4321);
    engine::Preferences::SetInt("DebugProbe", 1);
    ASSERT_TRUE(engine::PersistentFiles::WriteAllText("current_progress", "{}"));
    if (c.leaveCode) game.w.backend.ScriptNext("/guild/leaveGuild", BackendScript{.code = c.leaveCode});
    if (c.deleteCode) game.w.backend.ScriptNext("/app/deleteUserData", BackendScript{.code = c.deleteCode});
    // Cleared after the preparation, so the error count at the end covers the sequence alone.
    game.w.world.ClearLog();
    const int menusBefore = game.w.menuOpened;

    // The empty answer means only that the sequence was started. The refused cases return it as
    // well, since the backend answers later.
    EXPECT_EQ(Press("User/Clear User"), "");
    if (c.inTeam) {
      ASSERT_TRUE(game.WaitFor("/guild/leaveGuild", 1));
    }
    // After a refused leave no deletion may be sent, so there is nothing to wait for.
    if (!c.leaveCode) {
      ASSERT_TRUE(game.WaitFor("/app/deleteUserData", 1));
    }
    // Lets outstanding work finish before counting, so that a deletion sent late after a refused
    // leave would still be noticed.
    game.Settle();
    EXPECT_EQ(game.Requests("/app/deleteUserData"), c.leaveCode ? 0u : 1u);
    if (c.cleared) {
      EXPECT_TRUE(game.w.StepUntil([&] { return game.w.menuOpened > menusBefore; }));
      // Looked up again in the registry, because the reference taken before the clearing may no
      // longer be the current profile.
      UserController& fresh = *game.w.registry->UserController;
      // Compared with the planted amount only, so the gold a new profile starts with can change
      // freely.
      EXPECT_NE(fresh.GetGold(), 4321);
      EXPECT_FALSE(engine::Preferences::HasKey("DebugProbe"));
      EXPECT_FALSE(engine::PersistentFiles::Exists("current_progress"));
    } else {
      EXPECT_EQ(user.GetGold(), 4321);
      EXPECT_TRUE(engine::Preferences::HasKey("DebugProbe"));
      EXPECT_TRUE(engine::PersistentFiles::Exists("current_progress"));
      EXPECT_EQ(game.w.menuOpened, menusBefore);
    }
    // Only a refused deletion logs the error. A refused leave ends without it, so that case
    // expects 0.
    EXPECT_EQ(game.w.world.CountLog(engine::LogType::Error, "------> Cant Delete User!"), c.deleteCode ? 1 : 0);
  }
}

// The command line's options run in the game's own frames: each printed, the crash logged as an
// exception entry while the game goes on.
TEST(SROptionsTest, TheRunnerRunsRequestsInOrderAndTheCrashIsLoggedNotFatal) {
  testing_support::StartedGame game;
  std::vector<std::string> printed;
  std::vector<DebugOptionRequest> requests;
  // The crash stands second so that the three requests after it show that the queue carries on.
  // "Finish Level" is included as one that is refused, because no level is open.
  for (const char* text :
       {"User/Reset Gold", "Misc/Crash Game", "User/Add 1000 Gold", "Game/Finish Level", "User/User Level=12"}) {
    std::string error;
    // Dereferenced without a check, so each text in the list above has to be a valid request.
    requests.push_back(*ParseDebugOptionRequest(text, error));
  }
  DebugOptionRunner* runner =
      DebugOptionRunner::Create(requests, false, [&](const std::string& l) { printed.push_back(l); });
  // The requests wait for the menu's next activation.
  game.world.ClearLog();
  // Opening the menu once more gives the runner the activation it waits for, since the game's
  // first one has already passed.
  ASSERT_TRUE(game.OpenMenuAgain());
  ASSERT_TRUE(game.world.StepUntil([&] { return runner->Finished(); }, 900));
  // The thrown error ends up as a log entry, exactly once, and the runner still finishes.
  EXPECT_EQ(game.world.CountLog(engine::LogType::Exception, "Test Crash"), 1);
  // Further steps give a late or repeated run the chance to print, which the exact comparison
  // below would then catch.
  game.world.Step(30);
  // Four lines for five requests: the crash prints none, and the refused option gives its reason.
  EXPECT_EQ(printed, (std::vector<std::string>{"debug: User/Reset Gold done", "debug: User/Add 1000 Gold done",
                                               "debug: Game/Finish Level did nothing: no level is being played",
                                               "debug: User/User Level = 12 done"}));
  // Shows the order as well: reset to 0, then 1000 added. The other way round would leave 0.
  EXPECT_EQ(game.User().GetGold(), 1000);
  EXPECT_EQ(game.User().GetUserLevel(), 12);
}

}  // namespace
}  // namespace orvane
