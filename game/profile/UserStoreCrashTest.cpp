#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/profile/ProfileTestSupport.h"
#include "game/profile/UserStore.h"
#include "testing/TempDir.h"

using namespace orvane;
using testing_profile::ProfileJson;
using testing_profile::ProfileWorld;

namespace {

// Runs in the child: loads the profile from `dataDir`, then saves it with gold start + 1,
// start + 2, ... forever, reporting each step on `fd` once its save has returned. Never returns.
[[noreturn]] void ChangeGoldForever(const std::string& dataDir, int fd) {
  ProfileWorld w({.dataDir = dataDir});
  UserStore store;
  std::optional<User> user = store.Load().user;
  if (!user) ::_exit(4);
  const std::int32_t start = user->Gold;
  for (std::int32_t step = 1;; ++step) {
    user->Gold = start + step;
    store.Save(*user, true);
    if (::write(fd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
  }
}

// Reads whole step reports until `count` have arrived or the pipe ends; returns the last step.
std::int32_t ReadSteps(int fd, int count, std::int32_t last, int* received) {
  while (count < 0 || *received < count) {
    std::int32_t step = 0;
    ssize_t n = ::read(fd, &step, sizeof step);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof step)) break;
    last = step;
    ++*received;
  }
  return last;
}

// A child saves gold in a loop and is killed with SIGKILL at a random moment; every time, the
// next start finds a whole profile whose gold is one the child had saved: the last reported one,
// or the one whose save was under way when the child died.
TEST(UserStoreCrashTest, KilledWhileSavingLeavesTheOldOrTheNewProfile) {
  testing_support::TempDir dir;
  std::int32_t gold = 1000;
  {
    ProfileWorld w({.dataDir = dir.Path().string()});
    ProfileWorld::StoreEntry(ProfileJson(gold));
  }

  std::mt19937 random(20260101u);
  std::uniform_int_distribution<int> reportsBeforeKill(0, 12);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      ChangeGoldForever(dir.Path().string(), fds[1]);
    }
    ::close(fds[1]);
    int received = 0;
    std::int32_t last = ReadSteps(fds[0], reportsBeforeKill(random), 0, &received);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;
    last = ReadSteps(fds[0], -1, last, &received);  // what it reported before it died
    ::close(fds[0]);

    ProfileWorld w({.dataDir = dir.Path().string()});
    UserStore::LoadResult result = UserStore().Load();
    ASSERT_TRUE(result.user.has_value());
    EXPECT_TRUE(result.fromCurrentPreferenceCopy);
    EXPECT_EQ(result.user->Nickname, "Stored");  // the same profile, never a fresh one
    EXPECT_FALSE(engine::Preferences::HasKey("current_user.corrupt"));
    const std::int32_t loaded = result.user->Gold;
    EXPECT_TRUE(loaded == gold + last || loaded == gold + last + 1)
        << "start " << gold << ", last reported step " << last << ", loaded " << loaded;
    gold = loaded;
  }
}

}  // namespace
