#include "app/DesktopModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orvane_app {

namespace {
struct Loaded {
  const DesktopFrontEnd* frontEnd = nullptr;
  std::string error;
};

Loaded LoadOnce() {
  Loaded loaded;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    loaded.error = "cannot find the executable's folder: " + ec.message();
    return loaded;
  }
  const std::filesystem::path file = self.parent_path() / kDesktopModuleFile;
  // RTLD_NOW: a symbol the module needs and the executable lacks is an error here, not a crash
  // later. RTLD_NODELETE: the module's code is never unmapped, whatever it left registered.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* why = dlerror();
    loaded.error = why != nullptr ? why : file.string() + ": cannot be loaded";
    return loaded;
  }
  using EntryPoint = const DesktopFrontEnd* (*)();
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, kDesktopEntryPoint));
  const DesktopFrontEnd* frontEnd = entry != nullptr ? entry() : nullptr;
  if (frontEnd == nullptr || frontEnd->runWindowed == nullptr || frontEnd->runScreenshot == nullptr) {
    loaded.error = file.string() + ": not the game's desktop module (no " + kDesktopEntryPoint + ")";
    return loaded;
  }
  loaded.frontEnd = frontEnd;
  return loaded;
}
}  // namespace

const DesktopFrontEnd* DesktopModule::Load(std::string& error) {
  static const Loaded loaded = LoadOnce();
  error = loaded.error;
  return loaded.frontEnd;
}

namespace {
// One of the module's modes, or the exit code of a module that is not there.
int RunInModule(int (*DesktopFrontEnd::*mode)(const RunOptions&), const char* what, const RunOptions& options) {
  std::string error;
  const DesktopFrontEnd* frontEnd = DesktopModule::Load(error);
  if (frontEnd == nullptr) {
    std::fprintf(stderr, "orvane: cannot load the desktop front end for the %s: %s\n", what, error.c_str());
    return kExitNoWindow;
  }
  return (frontEnd->*mode)(options);
}
}  // namespace

int RunWindowed(const RunOptions& options) { return RunInModule(&DesktopFrontEnd::runWindowed, "window", options); }

int RunScreenshot(const RunOptions& options) {
  return RunInModule(&DesktopFrontEnd::runScreenshot, "screenshot", options);
}

}  // namespace orvane_app
