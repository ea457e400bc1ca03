// orvane: the game's executable.
//   orvane                                   the game in a window, on the real clock
//   orvane --headless [--seconds S]          no window: S seconds of simulated time at 60 frames
//                                            per second, as fast as the machine allows
//   orvane --screenshot FILE [--seconds S]   like --headless, drawn off-screen; the last frame is
//                                            written to FILE as a PNG
//   orvane --headless --autoplay N           no window: the scripted player plays N level attempts
//                                            from the stored profile's level, one line each
// Every mode takes [--data-dir DIR] [--seed N] [--channel-journal]; the window also takes --seconds
// (it closes after S real seconds). Each scene entered and every support-log line is printed; with
// --channel-journal the statistics events sent to the distribution channel follow at exit.
// It talks to the backend its settings name (assets/settings.json, ORVANE_* variables) and plays
// on offline when none answers.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameRun.h"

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

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> options = {
      {"--headless", nullptr, [](RunOptions& o, const char*) { o.mode = RunOptions::Mode::Headless; return true; }},
      {"--screenshot", "FILE",
       [](RunOptions& o, const char* v) {
         o.mode = RunOptions::Mode::Screenshot;
         o.screenshotFile = v;
         return true;
       }},
      {"--data-dir", "DIR", [](RunOptions& o, const char* v) { o.dataDir = v; return true; }},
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
      {"--channel-journal", nullptr, [](RunOptions& o, const char*) { o.printChannelJournal = true; return true; }},
      {"--seed", "N",
       [](RunOptions& o, const char* v) {
         char* end = nullptr;
         o.seed = std::strtol(v, &end, 10);
         if (*end != '\0' || o.seed < 0) {
           std::fprintf(stderr, "orvane: --seed wants a whole number\n");
           return false;
         }
         return true;
       }},
  };
  return options;
}

void Usage() {
  std::fprintf(stderr,
               "usage: orvane [--headless [--autoplay N] | --screenshot FILE] [--data-dir DIR] [--seconds S] [--seed N] "
               "[--channel-journal]\n");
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
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  if (options.autoplayAttempts > 0 && options.mode != RunOptions::Mode::Headless) {
    std::fprintf(stderr, "orvane: --autoplay runs only with --headless\n");
    Usage();
    return 2;
  }
  switch (options.mode) {
    case RunOptions::Mode::Headless:
      return options.autoplayAttempts > 0 ? orvane_app::RunAutoplay(options) : orvane_app::RunHeadless(options);
    case RunOptions::Mode::Screenshot: return orvane_app::RunScreenshot(options);
    case RunOptions::Mode::Window: return orvane_app::RunWindowed(options);
  }
  return 2;
}
