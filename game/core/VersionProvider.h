#pragma once
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace orvane {

// What build this is, for the debug console: read once per engine from the resource "Version"
// (a JSON object of the three fields below). A missing resource, or one that is not that record,
// gives the defaults. Nothing in the game reads these values.
class VersionProvider {
 public:
  static constexpr std::string_view kResourceName = "Version";

  std::string Commit = "none-auto";
  int BuildNumber = 1;
  int VersionNumber = 1;

  // The running engine's build description (the defaults without an engine).
  static const VersionProvider& Instance();
  // Editor bookkeeping; nothing to do in the game.
  void DirtyEditor() {}
};
ORVANE_JSON(VersionProvider, Commit, BuildNumber, VersionNumber)

}  // namespace orvane
