#pragma once
#include <functional>
#include <string>

namespace orvane {

// The small static wrapper of the system's tracking-authorisation prompt (platform layer
// TrackingAuthorization). On the game's Android platform the flow is unavailable, the status -1,
// and a request writes a warning and is never answered. The answer of a request comes back as the
// system's text status to `onAnswer`, later, on the main thread.
class VexoATTExtension {
 public:
  static bool IsATTFlowAvailable();
  static int GetATTStatus();
  static void RequestATTPermission(std::function<void(const std::string&)> onAnswer);
};

}  // namespace orvane
