// Runs the shipped executable headless against a fake backend started here, as a player's device
// would meet the backend: the settings come in through ORVANE_* variables.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "testing/FakeBackend.h"
#include "testing/TempDir.h"

// POSIX leaves it to the program to declare this variable; RunGame copies the environment from it.
extern char** environ;

namespace {

// The fake backend and the game's variables both get this value; the uploads' `signatureValid`
// check relies on the two agreeing.
constexpr const char* kPepper = "RunPepr9x";
constexpr const char* kToken = "headless-run-token";

// `exitCode` keeps -1 when no pipe could be made, and is also -1 when the game was ended by a
// signal, so a check for 0 fails in both cases.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the game with the given extra variables and arguments; returns its exit code and output.
RunResult RunGame(const std::vector<std::string>& variables, const std::vector<std::string>& arguments) {
  // Variables starting with ORVANE_ are left out of the copy, so settings of the machine running
  // the tests cannot reach the game. Seven is the length of that prefix: ORVANE_LOG_ECHO is
  // dropped, PATH is kept.
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "ORVANE_", 7) != 0) environment.emplace_back(*e);
  }
  environment.insert(environment.end(), variables.begin(), variables.end());
  // These pointers lead into the strings of `environment`, which must not change or go away before
  // the exec. execve needs the closing null to find the end; the same holds for `argv` and `args`
  // below.
  std::vector<char*> envp;
  for (auto& v : environment) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{ORVANE_BINARY};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  RunResult result;
  if (pipe(pipeFds) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    // Only standard output goes into the pipe; the game's standard error stays that of the test.
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. _exit leaves without flushing the buffers copied from the
    // test process, which would print its pending output twice.
    _exit(127);
  }
  // The parent has to give up its own write end, or the read below would never see the end of the
  // output.
  close(pipeFds[1]);
  char buffer[4096];
  for (;;) {
    // Reads until the game closes its output (0) or a real error occurs; a read interrupted by a
    // signal is tried again. The output is drained before waitpid because a game blocked on a full
    // pipe would never exit.
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Counts whole lines only: "MenuScene" inside a longer log line does not count.
int CountLines(const std::string& output, const std::string& line) {
  std::istringstream in(output);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

// Gives a null value when the text does not parse, so callers check is_object() before reading
// fields.
engine::Json StoredProfile(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "current_user");
  std::stringstream text;
  text << in.rdbuf();
  return engine::ParseJson(text.str()).value_or(engine::Json(nullptr));
}

class HeadlessBackendRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend.Start()); }
  // The order matters to the seeded test, which replaces the backend address at index 1.
  std::vector<std::string> Variables(bool withToken) const {
    std::vector<std::string> v = {"ORVANE_LOG_ECHO=none", "ORVANE_BACKEND_URL=" + backend.BaseUrl(),
                                  "ORVANE_TESTING_ALLOWPLAINHTTPLOOPBACK=true",
                                  std::string("ORVANE_SECURITY_REQUESTPEPPER=") + kPepper};
    if (withToken) v.push_back(std::string("ORVANE_TESTING_SESSIONTOKEN=") + kToken);
    return v;
  }

  // googletest builds a new fixture for each test, so no profile or request carries over from one
  // to the next.
  testing_support::FakeBackend backend{kPepper};
  testing_support::TempDir data;
};

// With a session token the cycle uploads the new profile after 300 s in the menu, and the
// backend's copy (which holds more gold and a higher level) is merged and stored.
TEST_F(HeadlessBackendRun, WithATokenTheProfileIsUploadedAndTheAnswerMerged) {
  backend.SetProfile(kToken, engine::Json{{"currentLevel", 3}, {"gold", 777}, {"winSequence", 4}});
  // The time is simulated: 320 s are 19,200 frames at 60 per second, run as fast as they compute.
  // They leave 20 s after the upload at 300 s for the answer to arrive and be merged.
  const RunResult run =
      RunGame(Variables(true), {"--headless", "--seconds", "320", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto uploads = backend.Exchanges("/app/updateUserData");
  ASSERT_EQ(uploads.size(), 1u) << run.output;
  EXPECT_TRUE(uploads[0].signatureValid);
  EXPECT_EQ(uploads[0].request.cookies.at("__session"), kToken);
  EXPECT_EQ(backend.RequestCount(), 1u) << "nothing else is sent";
  const engine::Json body = engine::ParseJson(uploads[0].request.body).value();
  EXPECT_EQ(body.at("sessionCountDelta"), 1);
  EXPECT_EQ(body.at("platform"), "android");

  EXPECT_NE(run.output.find("***** Sync Started"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("***** Sync Finished -> OK"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Level Changed: Old -> 1 - New -> 3"), std::string::npos) << run.output;
  EXPECT_EQ(CountLines(run.output, "MenuScene"), 2) << "the menu opens again after the merge\n" << run.output;

  const engine::Json stored = StoredProfile(data.Path());
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.at("Level"), 3);
  EXPECT_EQ(stored.at("Gold"), 777);
  EXPECT_EQ(stored.at("WinSequence"), 4);
  // The upload carried a session delta of 1; once it is accepted the stored deltas are back at 0,
  // so the same changes are not sent twice.
  EXPECT_EQ(stored.at("GoldDelta"), 0);
  EXPECT_EQ(stored.at("SessionCountDelta"), 0);
  // Only the renewed reach-level quest (Quest, 8) is left to upload.
  EXPECT_EQ(stored.at("SyncFlagEnumList"), engine::Json::array({8}));
}

TEST_F(HeadlessBackendRun, WithoutATokenNothingIsUploadedAndTheGamePlaysOn) {
  const RunResult run =
      RunGame(Variables(false), {"--headless", "--seconds", "320", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(backend.RequestCount(), 0u);
  // One menu line, from the start-up: without a merge the menu is not opened again.
  EXPECT_EQ(CountLines(run.output, "MenuScene"), 1) << run.output;
  EXPECT_EQ(run.output.find("Sync Started"), std::string::npos);
}

// Every file of a data folder, by name, with its content.
std::map<std::string, std::string> Files(const std::filesystem::path& dataDir) {
  std::map<std::string, std::string> files;
  // Subfolders are not descended into. The map is ordered by name, so the order in which the
  // directory lists its files plays no part.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files[entry.path().filename().string()] = text.str();
  }
  return files;
}

// A seeded run that syncs with the backend is reproducible: the request salts, which come from the
// OS, only go on the wire, and the device id made for a profile without one is the seed's GUID.
TEST_F(HeadlessBackendRun, TwoSeededRunsWithAnUploadWriteAndPrintTheSame) {
  std::vector<RunResult> runs;
  std::vector<std::map<std::string, std::string>> stored;
  std::vector<std::string> salts;
  for (int i = 0; i < 2; ++i) {
    // Each run gets its own backend and data folder, so the second starts from the same state as
    // the first instead of from what the first left behind.
    testing_support::FakeBackend peer{kPepper};
    ASSERT_TRUE(peer.Start());
    peer.SetProfile(kToken, engine::Json{{"currentLevel", 3}, {"gold", 777}});
    testing_support::TempDir folder;
    std::vector<std::string> variables = Variables(true);
    // Variables() names the fixture's backend; index 1 is pointed at this run's peer instead.
    variables[1] = "ORVANE_BACKEND_URL=" + peer.BaseUrl();
    runs.push_back(
        RunGame(variables, {"--headless", "--seed", "7", "--seconds", "320", "--data-dir", folder.Path().string()}));
    ASSERT_EQ(runs.back().exitCode, 0) << runs.back().output;
    const auto uploads = peer.Exchanges("/app/updateUserData");
    ASSERT_EQ(uploads.size(), 1u) << runs.back().output;
    salts.push_back(engine::ParseJson(uploads[0].request.body).value().at("salt").get<std::string>());
    stored.push_back(Files(folder.Path()));
  }
  EXPECT_NE(salts[0], salts[1]) << "the salts are fresh in every run";
  EXPECT_NE(runs[0].output.find("Device Unique Id generating from Guid: "), std::string::npos) << runs[0].output;
  // Output and files are compared whole, so a salt that found its way into either would fail the
  // test.
  EXPECT_EQ(runs[0].output, runs[1].output);
  // The loop below walks only the first run's names, so the counts are compared first to catch an
  // extra file in the second.
  ASSERT_EQ(stored[0].size(), stored[1].size());
  for (const auto& [name, content] : stored[0]) EXPECT_EQ(content, stored[1][name]) << name;
}

// No backend answers (nobody listens where the settings point): the upload fails and the game
// plays on offline.
TEST_F(HeadlessBackendRun, WithNoBackendReachableTheGamePlaysOn) {
  // Starting a server and stopping it again yields a well-formed loopback address on which it no
  // longer listens.
  testing_support::LocalHttpServer gone;
  ASSERT_TRUE(gone.Start());
  const std::string url = gone.BaseUrl();
  gone.Stop();
  // No pepper is passed here, as there is no backend to check a signature.
  const RunResult run =
      RunGame({"ORVANE_LOG_ECHO=none", "ORVANE_BACKEND_URL=" + url, "ORVANE_TESTING_ALLOWPLAINHTTPLOOPBACK=true",
               std::string("ORVANE_TESTING_SESSIONTOKEN=") + kToken},
              {"--headless", "--seconds", "320", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(CountLines(run.output, "MenuScene"), 1) << run.output;
  EXPECT_NE(run.output.find("***** Sync Started"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("***** Sync Finished -> InternalServerError"), std::string::npos) << run.output;
  const engine::Json stored = StoredProfile(data.Path());
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored.at("SessionCountDelta"), 1) << "the changes wait for the next upload";
}

}  // namespace
