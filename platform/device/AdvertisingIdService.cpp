#include "platform/device/AdvertisingIdService.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/device/SimulatedAdvertisingIdService.h"

namespace platform {
namespace {
// The engine's service and the frame hook that delivers its answers.
struct AdvertisingIdSlot {
  std::shared_ptr<AdvertisingIdService> service = std::make_shared<SimulatedAdvertisingIdService>();
  bool hooked = false;
};

AdvertisingIdSlot& Slot(engine::Engine& e) {
  AdvertisingIdSlot& slot = e.Service<AdvertisingIdSlot>();
  if (!slot.hooked) {
    slot.hooked = true;
    e.AddSystem(engine::FramePhase::AsyncCompletions, [&slot] {
      auto service = slot.service;  // a callback may replace the service
      service->DeliverCompletions();
    });
  }
  return slot;
}

// Without an engine nothing could ever deliver an answer, so every request is refused.
AdvertisingIdService& Fallback() {
  static SimulatedAdvertisingIdService fallback = [] {
    SimulatedAdvertisingIdService s;
    s.SetRefuseRequests(true);
    return s;
  }();
  return fallback;
}
}  // namespace

AdvertisingIdService& AdvertisingIdService::Current() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return Fallback();
  return *Slot(*e).service;
}

void AdvertisingIdService::SetCurrent(std::shared_ptr<AdvertisingIdService> service) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  Slot(*e).service = service ? std::move(service) : std::make_shared<SimulatedAdvertisingIdService>();
}

}  // namespace platform
