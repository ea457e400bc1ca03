#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"

namespace platform {

// How the device says it can reach the internet, without checking that anything answers.
enum class NetworkReachability : std::int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// What the reachability checker found when it verified real internet access.
enum class ReachabilityStatus : std::int32_t {
  Offline = 0,
  PendingVerification = 1,
  Error = 2,
  Mismatch = 3,
  NetVerified = 4,
};

// The device's internet reachability: the quick answer of the device (InternetReachability) and
// the reports of a checker that verifies real access (StatusChanged, raised on the main thread).
//
// Current() is the engine's service (a simulated, scriptable one unless a test or the host puts
// another in place); it lives and dies with the engine. Subscribers of StatusChanged() belong to
// the service they subscribed on.
class InternetReachability {
 public:
  virtual ~InternetReachability() = default;

  virtual NetworkReachability GetInternetReachability() = 0;
  // The device's quick answer read as yes or no: reachable by any network.
  bool IsReachable() { return GetInternetReachability() != NetworkReachability::NotReachable; }
  // Raised with each report of the checker.
  engine::Event<ReachabilityStatus>& StatusChanged() { return statusChanged_; }

  static InternetReachability& Current();
  // Puts `service` in place for the current engine; null restores the simulated one.
  static void SetCurrent(std::shared_ptr<InternetReachability> service);

 protected:
  engine::Event<ReachabilityStatus> statusChanged_;
};

}  // namespace platform
