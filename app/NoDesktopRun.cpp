// The modes that need the desktop front end, in a build without it (its libraries were missing).
#include <cstdio>

#include "app/GameRun.h"

namespace orvane_app {

int RunWindowed(const RunOptions& options) {
  std::fprintf(stderr,
               "orvane: this build has no window (SDL2, libepoxy, OpenAL or libpng was missing); running headless\n");
  return RunHeadless(options);
}

int RunScreenshot(const RunOptions&) {
  std::fprintf(stderr, "orvane: this build has no renderer (SDL2, libepoxy, OpenAL or libpng was missing)\n");
  return kExitNoWindow;
}

}  // namespace orvane_app
