#pragma once
#include "app/GameRun.h"

namespace orvane_app {

// The desktop front end's modes (the window and the off-screen screenshot), as the desktop module
// hands them to the executable. The module (kDesktopModuleFile, beside the executable) holds only
// the front end's own code and the libraries it needs (SDL2, libepoxy, OpenAL, libpng); the
// engine, the game and their singletons are the executable's, which exports them, so both sides
// share one engine. A headless run never loads it. The module and the executable come from the
// same build; a module whose entry point is missing, or that needs something the executable does
// not have, does not load (DesktopModule says why).
struct DesktopFrontEnd {
  int (*runWindowed)(const RunOptions& options);
  int (*runScreenshot)(const RunOptions& options);
};

constexpr const char* kDesktopModuleFile = "orvane-desktop.so";
constexpr const char* kDesktopEntryPoint = "OrvaneDesktopFrontEnd";

}  // namespace orvane_app

// The module's one entry point (unmangled, looked up by kDesktopEntryPoint).
extern "C" const orvane_app::DesktopFrontEnd* OrvaneDesktopFrontEnd();
