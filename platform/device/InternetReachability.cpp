/*
 * Finds the reachability service in a slot owned by the current engine, and uses one shared,
 * unreachable fallback when no engine exists.
 */
#include "platform/device/InternetReachability.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/device/SimulatedInternetReachability.h"

namespace platform {
namespace {
struct InternetReachabilitySlot {
  std::shared_ptr<InternetReachability> service = std::make_shared<SimulatedInternetReachability>();
};

// Without an engine there is no network to speak of.
InternetReachability& Fallback() {
  static SimulatedInternetReachability fallback = [] {
    SimulatedInternetReachability s;
    s.SetInternetReachability(NetworkReachability::NotReachable);
    return s;
  }();
  return fallback;
}
}  // namespace

InternetReachability& InternetReachability::Current() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return Fallback();
  return *e->Service<InternetReachabilitySlot>().service;
}

// Without an engine the given service is simply dropped. With one, the slot gives up its share of
// the old service, so references from an earlier Current() may no longer be valid.
void InternetReachability::SetCurrent(std::shared_ptr<InternetReachability> service) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  e->Service<InternetReachabilitySlot>().service =
      service ? std::move(service) : std::make_shared<SimulatedInternetReachability>();
}

// Without an engine this gives the fallback, not null.
SimulatedInternetReachability* SimulatedInternetReachability::Current() {
  return dynamic_cast<SimulatedInternetReachability*>(&InternetReachability::Current());
}

}  // namespace platform
