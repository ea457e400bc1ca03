// Fork-and-kill tests of what the game stores: a child process writes in a loop and is killed with
// SIGKILL at a random point of a write; the next start must find the last completed write or the
// one under way, never an older one and never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/PersistentFiles.h"
#include "engine/storage/Preferences.h"
#include "game/profile/PairMatchItemTypes.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/SaveProgressController.h"
#include "game/profile/UserStore.h"
#include "testing/TempDir.h"

using namespace orvane;
using testing_support::ProfileJson;
using testing_support::ProfileWorld;

namespace {

using Clock = std::chrono::steady_clock;

// The child's side: tells the parent that `step` has completed. Ends the child when the parent is
// gone.
void ReportStep(int fd, std::int32_t step) {
  if (::write(fd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
}

// Reads one step report; false when the pipe has ended.
// A child that has reported nothing for this long is taken as stuck: a child forked from this
// process with its writer thread can, under the address sanitizer, hang in the allocator before
// its first save. It is then killed where it stands, which is a kill like any other.
constexpr int kStuckChildMs = 5000;

bool ReadStep(int fd, std::int32_t& step) {
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, kStuckChildMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    ssize_t n = ::read(fd, &step, sizeof step);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(sizeof step);
  }
}

// Runs `child` in a forked process (it writes in a loop, calls ReportStep after each completed
// step and never returns), waits for a random number of reports, then kills the child with
// SIGKILL at a random moment inside the next step: the moment is drawn uniformly over the length
// of one step as the parent measured it. Returns the last step the child reported, 0 for none.
std::int32_t RunAndKill(std::mt19937& random, const std::function<void(int fd)>& child) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  // The last round's saves finish first, so the child does not start from a write under way.
  engine::DiskWriter::Instance().WaitIdle();
  const pid_t pid = ::fork();
  EXPECT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    ::_exit(5);  // the child's loop never ends by itself
  }
  ::close(fds[1]);
  const int reports = std::uniform_int_distribution<int>(0, 8)(random);
  std::int32_t last = 0;
  std::int32_t step = 0;
  Clock::duration period = std::chrono::microseconds(300);
  Clock::time_point previous{};
  for (int i = 0; i < reports && ReadStep(fds[0], step); ++i) {
    const Clock::time_point now = Clock::now();
    if (i > 0) period = now - previous;
    previous = now;
    last = step;
  }
  const auto wait = std::chrono::nanoseconds(std::uniform_int_distribution<std::int64_t>(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(period).count())(random));
  const Clock::time_point until = Clock::now() + wait;
  while (Clock::now() < until) {
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;
  while (ReadStep(fds[0], step)) last = step;  // what it reported before it died
  ::close(fds[0]);
  return last;
}

// A profile whose start-up has nothing to fill in, so a start writes nothing of its own.
std::string CompleteProfileJson(std::int32_t gold) {
  return ProfileJson(gold, [](User& u) {
    u.TournamentData = TournamentDataDTO("tournament", "group", 0, 0);
    u.GuildData = GuildDataDTO{"team"};
    u.GuildTournamentData = GuildTournamentDataDTO("team-tournament", "group", 0);
    u.LifeInventory = {LifeDTO{"gift", LifeEarnTypes::LevelChest, "sender", "Sender", 1}};
    u.PowerUpList = {{PowerUpTypes::Hint, 3}};
    u.PowerUpListDelta = {{PowerUpTypes::Hint, 3}};
    u.PowerUpUsageList = {{PowerUpTypes::Hint, 0}};
    u.PowerUpUsageListDelta = {{PowerUpTypes::Hint, 0}};
    u.TrackerType = "None";
    u.ReachLevelQuest = ReachLevelQuestDTO{5};
    u.CollectStarQuest = CollectStarQuestDTO{1000, 0};
    u.SkinInventory = {SkinTypes::Skin1};
    u.PairMatchPackInventory = {PairMatchPacks::Default};
    u.SprayPaletteInventory = {SprayPaletteColors::Orange};
  });
}

// The store itself: plain and forced saves in a random mix. Each save changes gold, level and
// nickname together, so a loaded profile shows exactly which save it holds.
TEST(UserStoreCrashTest, AKilledSaveLeavesTheLastCompletedSaveOrTheOneUnderWay) {
  testing_support::TempDir dir;
  {
    ProfileWorld w({.dataDir = dir.Path().string()});
    ProfileWorld::StoreEntry(ProfileJson(0));
  }
  std::mt19937 random(20260101u);
  std::int32_t saved = 0;  // the number of the last save the profile holds
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::uint32_t seed = random();
    const std::int32_t last = RunAndKill(random, [&](int fd) {
      ProfileWorld w({.dataDir = dir.Path().string()});
      UserStore store;
      std::optional<User> user = store.Load().user;
      if (!user) ::_exit(4);
      std::mt19937 kinds(seed);
      for (std::int32_t step = 1;; ++step) {
        user->Gold = saved + step;
        user->Level = saved + step;
        user->Nickname = "Renamed" + std::to_string(saved + step);
        store.Save(*user, kinds() % 2 == 0);
        // A save is complete once the disk writer has written it.
        engine::DiskWriter::Instance().WaitIdle();
        ReportStep(fd, step);
      }
    });

    ProfileWorld w({.dataDir = dir.Path().string()});
    UserStore::LoadResult result = UserStore().Load();
    ASSERT_TRUE(result.user.has_value());
    EXPECT_TRUE(result.fromCurrentPreferenceCopy);
    EXPECT_FALSE(engine::Preferences::HasKey("current_user.corrupt"));
    const std::int32_t loaded = result.user->Gold;
    EXPECT_TRUE(loaded == saved + last || loaded == saved + last + 1)
        << "before " << saved << ", last reported save " << last << ", loaded " << loaded;
    EXPECT_EQ(result.user->Level, loaded);
    if (loaded > 0) {
      EXPECT_EQ(result.user->Nickname, "Renamed" + std::to_string(loaded));
    }
    saved = loaded;
  }
}

// Through the profile's setters, as the game saves: a frame of plain setters (level, nickname)
// and sometimes a forced one (gold), then the frame's one save. After the kill a whole start
// loads the last completed save, never the older preference copy that a plain save used to leave
// on disk, and never half a frame.
TEST(UserStoreCrashTest, AKilledGameKeepsTheLastSaveOfItsSetters) {
  testing_support::TempDir dir;
  {
    ProfileWorld w({.dataDir = dir.Path().string()});
    ProfileWorld::StoreEntry(CompleteProfileJson(0));
  }
  std::mt19937 random(777u);
  std::int32_t saved = 1;  // the level the profile holds
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool withGold = round % 3 == 0;
    const std::int32_t last = RunAndKill(random, [&](int fd) {
      ProfileWorld w({.dataDir = dir.Path().string()});
      UserController& user = w.Start();
      for (std::int32_t step = 1;; ++step) {
        user.SetUserLevel(saved + step);
        user.SetNickname("Renamed" + std::to_string(saved + step));
        if (withGold) user.SetGold(saved + step);
        w.world.Step();
        ReportStep(fd, step);
      }
    });

    ProfileWorld w({.dataDir = dir.Path().string()});
    UserController& user = w.Start();
    const std::int32_t level = user.GetUserLevel();
    EXPECT_TRUE(level == saved + last || level == saved + last + 1)
        << "before " << saved << ", last reported step " << last << ", loaded level " << level;
    if (level > saved) {
      EXPECT_EQ(user.GetNickname(), "Renamed" + std::to_string(level));
      if (withGold) {
        EXPECT_EQ(user.GetGold(), level);
      }
    }
    EXPECT_FALSE(engine::Preferences::HasKey("current_user.corrupt"));
    saved = level;
  }
}

// As the game runs: frames that do not wait for the disk, so saves pile up behind the writer,
// replace each other and are killed anywhere in a background write. The next start loads an
// intact copy of one whole frame, never older than the round began with and never newer than the
// last frame asked for.
TEST(UserStoreCrashTest, AKilledBackgroundWriteLeavesAWholeSaveOfOneFrame) {
  testing_support::TempDir dir;
  {
    ProfileWorld w({.dataDir = dir.Path().string()});
    ProfileWorld::StoreEntry(CompleteProfileJson(0));
  }
  std::mt19937 random(31337u);
  std::int32_t saved = 1;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::int32_t last = RunAndKill(random, [&](int fd) {
      ProfileWorld w({.dataDir = dir.Path().string(), .settleDiskEachFrame = false});
      UserController& user = w.Start();
      for (std::int32_t step = 1;; ++step) {
        user.SetUserLevel(saved + step);
        user.SetNickname("Renamed" + std::to_string(saved + step));
        user.SetGold(saved + step);
        w.world.Step();
        ReportStep(fd, step);
      }
    });

    ProfileWorld w({.dataDir = dir.Path().string()});
    UserStore::LoadResult result = UserStore().Load();
    ASSERT_TRUE(result.user.has_value());
    EXPECT_TRUE(result.fromCurrentPreferenceCopy);
    EXPECT_FALSE(engine::Preferences::HasKey("current_user.corrupt"));
    const std::int32_t level = result.user->Level;
    EXPECT_TRUE(level >= saved && level <= saved + last + 1)
        << "before " << saved << ", last reported step " << last << ", loaded level " << level;
    if (level > saved) {
      EXPECT_EQ(result.user->Nickname, "Renamed" + std::to_string(level));
      EXPECT_EQ(result.user->Gold, level);
    }
    saved = level;
  }
}

// The in-level snapshot: each write replaces the whole file.
TEST(UserStoreCrashTest, AKilledSnapshotWriteLeavesTheLastSnapshotOrTheNext) {
  testing_support::TempDir dir;
  std::mt19937 random(4242u);
  auto snapshot = [](std::int32_t levelId) {
    Progress progress;
    progress.LevelId = levelId;
    progress.EarnedStarCount = levelId;
    // Three each of four shipped kinds in turn, the last item marked with the level.
    constexpr PairMatchItemTypes kinds[] = {PairMatchItemTypes::Acorn, PairMatchItemTypes::Apple,
                                            PairMatchItemTypes::Banana, PairMatchItemTypes::Cat};
    for (int i = 0; i < 99; ++i) {
      ProgressItem item;
      item.PairMatchItemType = kinds[(i / 3) % 4];
      item.ItemPosition.x = static_cast<float>(i);
      progress.ProgressItems.push_back(item);
    }
    progress.ProgressItems.back().ItemPosition.x = static_cast<float>(levelId);
    return progress;
  };
  std::int32_t saved = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::int32_t last = RunAndKill(random, [&](int fd) {
      testing_support::HeadlessWorld world({.dataDir = dir.Path().string()});
      engine::PersistentFiles::SetDurableWrites(false);
      auto* controller = engine::GameObject::Create("Registry")->AddComponent<SaveProgressController>();
      for (std::int32_t step = 1;; ++step) {
        controller->SaveProgressDataToLocal(snapshot(saved + step));
        engine::DiskWriter::Instance().WaitIdle();
        ReportStep(fd, step);
      }
    });

    testing_support::HeadlessWorld world({.dataDir = dir.Path().string()});
    auto* controller = engine::GameObject::Create("Registry")->AddComponent<SaveProgressController>();
    if (saved + last == 0 && !controller->IsProgressDataExistInLocal()) continue;  // killed before the first write
    std::optional<Progress> loaded = controller->LoadProgressDataFromLocal();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->LevelId == saved + last || loaded->LevelId == saved + last + 1)
        << "before " << saved << ", last reported " << last << ", loaded " << loaded->LevelId;
    ASSERT_EQ(loaded->ProgressItems.size(), 99u);
    EXPECT_EQ(loaded->ProgressItems.back().ItemPosition.x, static_cast<float>(loaded->LevelId));
    EXPECT_EQ(loaded->EarnedStarCount, loaded->LevelId);
    saved = loaded->LevelId;
  }
}

// The preference store: every flush replaces the whole file, so all keys of one flush arrive
// together.
TEST(UserStoreCrashTest, AKilledPreferenceFlushLeavesTheLastFlushOrTheNext) {
  testing_support::TempDir dir;
  std::mt19937 random(99u);
  std::int32_t saved = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::int32_t last = RunAndKill(random, [&](int fd) {
      testing_support::HeadlessWorld world({.dataDir = dir.Path().string()});
      engine::Preferences::Store().SetDurable(false);
      for (std::int32_t step = 1;; ++step) {
        engine::Preferences::SetInt("probe", saved + step);
        engine::Preferences::SetString("payload", std::string(20000, static_cast<char>('a' + (saved + step) % 26)));
        engine::Preferences::SetInt("probe_again", saved + step);
        engine::Preferences::Save();
        engine::DiskWriter::Instance().WaitIdle();
        ReportStep(fd, step);
      }
    });

    testing_support::HeadlessWorld world({.dataDir = dir.Path().string()});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "preferences.json.corrupt"));
    const std::int32_t probe = engine::Preferences::GetInt("probe");
    EXPECT_TRUE(probe == saved + last || probe == saved + last + 1)
        << "before " << saved << ", last reported " << last << ", loaded " << probe;
    EXPECT_EQ(engine::Preferences::GetInt("probe_again"), probe);
    if (probe > 0) {
      EXPECT_EQ(engine::Preferences::GetString("payload"), std::string(20000, static_cast<char>('a' + probe % 26)));
    }
    saved = probe;
  }
}

}  // namespace
