#pragma once
#include <string>

#include "app/DesktopFrontEnd.h"

namespace orvane_app {

// Finds and loads the desktop module for the window and screenshot modes. The module is looked
// for only in the executable's own folder (as /proc/self/exe names it), never through a path from
// the command line or the environment. It is loaded at most once, with every symbol resolved at
// load time, and stays loaded until the process ends.
//
// Failure: a module that is missing, cannot be loaded (a library or a symbol it needs is not
// there) or has no entry point gives null and `error` says which file and why; the caller reports
// it and exits with kExitNoWindow. A failed load is not retried.
class DesktopModule {
 public:
  static const DesktopFrontEnd* Load(std::string& error);
};

}  // namespace orvane_app
