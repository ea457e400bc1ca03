// The start of a returning player as the player gets it: the shipped executable, `orvane --headless
// --seconds 1` on a data folder that a first run made, started as a new process each time. The
// iteration time is the wall time from starting the process to its "MenuScene" line (the goal is at
// most 50 ms, median); `whole_ms` is the whole run to its exit. `files_written` counts the data
// folder's files a run created, replaced or appended to (a replaced file has a new inode), per run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StartRun {
  double toMenuSeconds = -1;  // never reached
  double wholeSeconds = 0;
  bool exitedCleanly = false;
};

// One run of `binary` with `args` and stdout read as it comes; `toMenuSeconds` is when the
// "MenuScene" line came (never for a run that prints none).
StartRun RunOnce(const std::string& binary, std::vector<std::string> args) {
  StartRun run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  std::string seen = "\n";
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (run.toMenuSeconds >= 0) continue;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find("\nMenuScene\n") != std::string::npos) {
      run.toMenuSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else if (seen.size() > 64) {
      seen.erase(0, seen.size() - 64);
    }
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.wholeSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// A returning player's start of the shipped executable on `dataDir`.
StartRun StartOnce(const fs::path& dataDir, const std::string& binary = ORVANE_BINARY) {
  return RunOnce(binary, {"--headless", "--seconds", "1", "--data-dir", dataDir.string()});
}

// What tells a written file apart: its inode (an atomic replace makes a new one), size and time.
using FileState = std::tuple<ino_t, off_t, std::int64_t>;
std::map<std::string, FileState> Snapshot(const fs::path& dir) {
  std::map<std::string, FileState> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    files[entry.path().filename().string()] =
        FileState{st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

int CountWritten(const std::map<std::string, FileState>& before, const std::map<std::string, FileState>& after) {
  int written = 0;
  for (const auto& [name, state] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != state) ++written;
  }
  return written;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void BM_ReturningPlayerStartToMenu(benchmark::State& state) {
  char pattern[] = "/tmp/orvane-bench-startup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("cannot make a data folder");
    return;
  }
  const fs::path data = pattern;
  if (StartOnce(data).toMenuSeconds < 0) {
    state.SkipWithError("the first run never reached MenuScene");
    fs::remove_all(data);
    return;
  }
  std::vector<double> toMenu;
  std::vector<double> whole;
  int written = 0;
  for (auto _ : state) {
    const auto before = Snapshot(data);
    const StartRun run = StartOnce(data);
    if (run.toMenuSeconds < 0 || !run.exitedCleanly) {
      state.SkipWithError("a returning player's run never reached MenuScene or did not exit cleanly");
      break;
    }
    written += CountWritten(before, Snapshot(data));
    state.SetIterationTime(run.toMenuSeconds);
    toMenu.push_back(run.toMenuSeconds * 1e3);
    whole.push_back(run.wholeSeconds * 1e3);
  }
  fs::remove_all(data);
  if (toMenu.empty()) return;
  state.counters["menu_median_ms"] = Percentile(toMenu, 0.5);
  state.counters["menu_p90_ms"] = Percentile(toMenu, 0.9);
  state.counters["whole_ms"] = Percentile(whole, 0.5);
  state.counters["files_written"] = static_cast<double>(written) / static_cast<double>(toMenu.size());
}
BENCHMARK(BM_ReturningPlayerStartToMenu)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same start beside `orvane --help` (which loads the same executable and its libraries and
// does nothing else), alternated run by run so that both see the same machine: `ratio` is the
// median start to "MenuScene" over the median whole `--help` process (the goal is at most 1.5).
// With ORVANE_BENCH_BASELINE naming another build of the executable, its two runs join the
// alternation, so a change is measured before and after in one run (`base_*`).
void BM_StartToMenuBesideHelp(benchmark::State& state) {
  const char* baselineSetting = std::getenv("ORVANE_BENCH_BASELINE");
  const std::string baseline = baselineSetting ? baselineSetting : "";
  struct Binary {
    std::string path;
    std::string prefix;
    fs::path data;
    std::vector<double> help, menu;
  };
  std::vector<Binary> binaries = {{ORVANE_BINARY, "", {}, {}, {}}};
  if (!baseline.empty()) binaries.push_back({baseline, "base_", {}, {}, {}});
  for (Binary& b : binaries) {
    char pattern[] = "/tmp/orvane-bench-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      state.SkipWithError("cannot make a data folder");
      return;
    }
    b.data = pattern;
    if (StartOnce(b.data, b.path).toMenuSeconds < 0) {
      state.SkipWithError("the first run never reached MenuScene");
      return;
    }
  }
  for (auto _ : state) {
    double iteration = 0;
    for (Binary& b : binaries) {
      const StartRun help = RunOnce(b.path, {"--help"});
      const StartRun start = StartOnce(b.data, b.path);
      if (start.toMenuSeconds < 0 || !start.exitedCleanly) {
        state.SkipWithError("a returning player's run never reached MenuScene or did not exit cleanly");
        break;
      }
      b.help.push_back(help.wholeSeconds * 1e3);
      b.menu.push_back(start.toMenuSeconds * 1e3);
      if (b.prefix.empty()) iteration = start.toMenuSeconds;
    }
    state.SetIterationTime(iteration);
  }
  for (Binary& b : binaries) {
    fs::remove_all(b.data);
    if (b.menu.empty()) continue;
    const double help = Percentile(b.help, 0.5);
    const double menu = Percentile(b.menu, 0.5);
    state.counters[b.prefix + "help_ms"] = help;
    state.counters[b.prefix + "menu_ms"] = menu;
    state.counters[b.prefix + "ratio"] = menu / help;
  }
}
BENCHMARK(BM_StartToMenuBesideHelp)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
