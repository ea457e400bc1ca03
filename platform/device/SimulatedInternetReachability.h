#pragma once
#include <optional>

#include "platform/device/InternetReachability.h"

namespace platform {

// The reachability of headless runs, tests and the desktop: reachable over the local network
// until a test says otherwise, and a checker that reports only when a test makes it. Whether a
// peer really answers is left to the exchange itself.
class SimulatedInternetReachability final : public InternetReachability {
 public:
  NetworkReachability GetInternetReachability() override {
    ++queryCount_;
    const NetworkReachability answer = reachability_;
    if (afterNextCheck_) {
      reachability_ = *afterNextCheck_;
      afterNextCheck_.reset();
    }
    return answer;
  }

  void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
  // The checker reports `status` now (StatusChanged is raised before this returns).
  void Report(ReachabilityStatus status) { statusChanged_.Invoke(status); }
  int QueryCount() const { return queryCount_; }
  // The next check still answers the present value; from the check after it, `reachability`
  // (a network that comes back between two quick looks).
  void ScriptReachabilityAfterNextCheck(NetworkReachability reachability) { afterNextCheck_ = reachability; }

  // The simulated service in use by the current engine, or null when another is in place.
  static SimulatedInternetReachability* Current();

 private:
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  int queryCount_ = 0;
  std::optional<NetworkReachability> afterNextCheck_;
};

}  // namespace platform
