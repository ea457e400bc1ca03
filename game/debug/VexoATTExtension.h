#pragma once

namespace orvane {

// The phone's app-tracking authorisation status as the game reads it. This build carries no
// tracking authorisation layer: the status reads as 0 (not determined) and says so in the log.
class VexoATTExtension {
 public:
  static int GetATTStatus();
};

}  // namespace orvane
