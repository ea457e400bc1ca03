// orvane: the game's executable.
//   orvane                                   the game in a window, on the real clock
//   orvane --headless [--seconds S]          no window: S seconds of simulated time at 60 frames
//                                            per second, as fast as the machine allows
//   orvane --screenshot FILE [--seconds S]   like --headless, drawn off-screen; the last frame is
//                                            written to FILE as a PNG
//   orvane --headless --autoplay N           no window: the scripted player plays N level attempts
//                                            from the stored profile's level, one line each
//   orvane --headless --arcade NAME [--autoplay N]   an arcade game (bricks, sidescroller, crowd,
//                                            crowd-endless) after the real start-up; its scripted
//                                            player plays N rounds
//   orvane --screenshot FILE --autoplay N    the same, then the next level entered and, S seconds
//                                            (2 when not given) later, its board written to FILE
// Every mode takes [--data-dir DIR] [--seed N] [--channel-journal]; the window also takes --seconds
// (it closes after S real seconds). Each scene entered and every support-log line is printed; with
// --channel-journal the statistics events sent to the distribution channel follow at exit.
// --debug-option "[Scene:]Category/Display name[=value]" (repeatable) and --debug-options FILE (one
// a line) run the testers' debug options, in order, each when its scene ("MenuScene" when none is
// named) is next active, printing "debug: <entry> done" or why it did nothing; --headless
// --debug-list prints every option (and a field's value) once the profile is loaded, then exits.
// An unknown option or a bad value ends the run at once with exit code 2.
// --seed N makes a headless or screenshot run reproducible: the random generator and the GUIDs
// start from N and the simulated clock from 2026-01-01T00:00:00Z, so two runs on fresh data
// folders write the same files and print the same lines. --start-time T (UTC in ISO-8601, as
// 2026-01-01T00:00:00Z or 2026-01-01T00:00:00.250Z, from 1970 to the end of 2037) starts the
// simulated clock at T instead; without --seed the random seed is then the milliseconds of T.
// It talks to the backend its settings name (assets/settings.json, ORVANE_* variables) and plays
// on offline when none answers.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/GameRun.h"
#include "engine/core/Clock.h"
#include "engine/crypto/Hash.h"

namespace {

using orvane_app::RunOptions;

// One command-line option: its name, whether it takes a value, and what it does with it (false
// when the value is not acceptable, with a message already printed).
struct OptionSpec {
  const char* name;
  const char* valueName;  // null for a flag
  std::function<bool(RunOptions&, const char* value)> apply;
};

bool ParseSeconds(const char* v, double& out) {
  char* end = nullptr;
  out = std::strtod(v, &end);
  if (*end != '\0' || !(out >= 0) || out > 1e7) {
    std::fprintf(stderr, "orvane: --seconds wants a number of seconds\n");
    return false;
  }
  return true;
}

// A UTC instant in ISO-8601 ("2026-01-01T00:00:00Z", optionally with milliseconds ".250") as
// milliseconds since 1970. Refused: any other form, a date or time that does not exist, and
// instants outside 1970 to 2037 (the game keeps its times as 32-bit seconds).
bool ParseStartTime(const char* v, std::int64_t& out) {
  auto fail = [] {
    std::fprintf(stderr, "orvane: --start-time wants a UTC time such as 2026-01-01T00:00:00Z, from 1970 to 2037\n");
    return false;
  };
  const std::string text = v;
  auto digits = [&text](std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!digits(0, 4, year) || text.size() < 20 || text[4] != '-' || !digits(5, 2, month) || text[7] != '-' ||
      !digits(8, 2, day) || text[10] != 'T' || !digits(11, 2, hour) || text[13] != ':' || !digits(14, 2, minute) ||
      text[16] != ':' || !digits(17, 2, second)) {
    return fail();
  }
  std::size_t end = 19;
  if (text[end] == '.') {
    if (!digits(20, 3, millisecond)) return fail();
    end = 23;
  }
  if (end + 1 != text.size() || text[end] != 'Z') return fail();
  if (year < 1970 || year > 2037 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return fail();
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int monthDays = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 1 || day > monthDays) return fail();
  const std::int64_t days = engine::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  out = ((days * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL + millisecond;
  return true;
}

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> options = {
      {"--headless", nullptr,
       [](RunOptions& o, const char*) {
         o.mode = RunOptions::Mode::Headless;
         return true;
       }},
      {"--screenshot", "FILE",
       [](RunOptions& o, const char* v) {
         o.mode = RunOptions::Mode::Screenshot;
         o.screenshotFile = v;
         return true;
       }},
      {"--data-dir", "DIR",
       [](RunOptions& o, const char* v) {
         o.dataDir = v;
         return true;
       }},
      {"--seconds", "S",
       [](RunOptions& o, const char* v) {
         o.secondsGiven = true;
         return ParseSeconds(v, o.seconds);
       }},
      {"--autoplay", "N",
       [](RunOptions& o, const char* v) {
         char* end = nullptr;
         o.autoplayAttempts = std::strtol(v, &end, 10);
         if (*end != '\0' || o.autoplayAttempts < 1 || o.autoplayAttempts > 100000) {
           std::fprintf(stderr, "orvane: --autoplay wants a number of attempts from 1\n");
           return false;
         }
         return true;
       }},
      {"--arcade", "NAME",
       [](RunOptions& o, const char* v) {
         for (const std::string& name : orvane_app::ArcadeGames()) {
           if (name == v) {
             o.arcade = v;
             return true;
           }
         }
         std::string names;
         for (const std::string& name : orvane_app::ArcadeGames()) names += " " + name;
         std::fprintf(stderr, "orvane: unknown arcade game %s; the games are:%s\n", v, names.c_str());
         return false;
       }},
      {"--channel-journal", nullptr,
       [](RunOptions& o, const char*) {
         o.printChannelJournal = true;
         return true;
       }},
      {"--seed", "N",
       [](RunOptions& o, const char* v) {
         char* end = nullptr;
         errno = 0;
         o.seed = std::strtol(v, &end, 10);
         if (end == v || *end != '\0' || errno == ERANGE || o.seed < 0 || o.seed > 4294967295L) {
           std::fprintf(stderr, "orvane: --seed wants a whole number from 0 to 4294967295\n");
           return false;
         }
         return true;
       }},
      {"--debug-option", "[SCENE:]CATEGORY/NAME[=VALUE]",
       [](RunOptions& o, const char* v) {
         std::string error;
         std::optional<orvane::DebugOptionRequest> request = orvane::ParseDebugOptionRequest(v, error);
         if (!request) {
           std::fprintf(stderr, "orvane: --debug-option: %s\n", error.c_str());
           return false;
         }
         o.debugRequests.push_back(*request);
         return true;
       }},
      {"--debug-options", "FILE",
       [](RunOptions& o, const char* v) {
         std::string error;
         auto requests = orvane::ReadDebugOptionFile(v, error);
         if (!requests) {
           std::fprintf(stderr, "orvane: --debug-options: %s\n", error.c_str());
           return false;
         }
         o.debugRequests.insert(o.debugRequests.end(), requests->begin(), requests->end());
         return true;
       }},
      {"--debug-list", nullptr,
       [](RunOptions& o, const char*) {
         o.debugList = true;
         return true;
       }},
      {"--start-time", "T",
       [](RunOptions& o, const char* v) {
         std::int64_t ms = 0;
         if (!ParseStartTime(v, ms)) return false;
         o.startUtcMs = ms;
         return true;
       }},
  };
  return options;
}

void Usage() {
  std::fprintf(
      stderr,
      "usage: orvane [--headless | --screenshot FILE] [--autoplay N] [--data-dir DIR] [--seconds S] [--seed N]\n"
      "              [--arcade bricks|sidescroller|crowd|crowd-endless]\n"
      "              [--start-time YYYY-MM-DDTHH:MM:SS[.mmm]Z] [--channel-journal]\n"
      "              [--debug-option \"[Scene:]Category/Display name[=value]\"]... [--debug-options FILE]\n"
      "              [--headless --debug-list]\n");
}

bool Parse(int argc, char** argv, RunOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    }
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : Options()) {
      if (a == s.name) spec = &s;
    }
    if (spec == nullptr) {
      std::fprintf(stderr, "orvane: unknown option %s\n", a.c_str());
      return false;
    }
    const char* value = nullptr;
    if (spec->valueName != nullptr) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "orvane: %s needs a value (%s)\n", spec->name, spec->valueName);
        return false;
      }
      value = argv[++i];
    }
    if (!spec->apply(o, value)) return false;
  }
  if (o.startUtcMs && o.mode == RunOptions::Mode::Window) {
    std::fprintf(stderr,
                 "orvane: --start-time sets the simulated clock of --headless and --screenshot; the window "
                 "runs on the real clock\n");
    return false;
  }
  return true;
}

// The digest library sets itself up (its configuration, its table of algorithms) on its first use,
// which checking the stored profile makes a few frames into the start. A thread of its own makes
// that first use while the engine starts; the main thread's first digest waits for it if it has not
// finished. Whatever fails here fails again, and is reported, where the game uses the digest.
class DigestWarmUp {
 public:
  DigestWarmUp()
      : thread_([] {
          try {
            engine::Sha256Digest(std::string_view{});
          } catch (...) {
          }
        }) {}
  ~DigestWarmUp() { thread_.join(); }
  DigestWarmUp(const DigestWarmUp&) = delete;
  DigestWarmUp& operator=(const DigestWarmUp&) = delete;

 private:
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (options.autoplayAttempts > 0 && options.mode == RunOptions::Mode::Window) {
    std::fprintf(stderr, "orvane: --autoplay runs only with --headless or --screenshot\n");
    Usage();
    return 2;
  }
  if (options.debugList && options.mode != RunOptions::Mode::Headless) {
    std::fprintf(stderr, "orvane: --debug-list runs only with --headless\n");
    Usage();
    return 2;
  }
  const DigestWarmUp digestWarmUp;
  if (!options.arcade.empty()) {
    // In the window or a screenshot the arcade game opens after the menu (see StartGame); its
    // scripted player plays only headless.
    if (options.mode != RunOptions::Mode::Headless && options.autoplayAttempts > 0) {
      std::fprintf(stderr, "orvane: --arcade with --autoplay runs only with --headless\n");
      return 2;
    }
    if (options.mode == RunOptions::Mode::Headless) return orvane_app::RunArcade(options);
  }
  switch (options.mode) {
    case RunOptions::Mode::Headless:
      return options.autoplayAttempts > 0 ? orvane_app::RunAutoplay(options) : orvane_app::RunHeadless(options);
    case RunOptions::Mode::Screenshot: return orvane_app::RunScreenshot(options);
    case RunOptions::Mode::Window: return orvane_app::RunWindowed(options);
  }
  return 2;
}
