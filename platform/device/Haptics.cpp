#include "platform/device/Haptics.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/device/SimulatedHaptics.h"

namespace platform {
namespace {
// The engine's haptics; a simulated one until something else is put in place.
struct HapticsSlot {
  std::shared_ptr<Haptics> haptics = std::make_shared<SimulatedHaptics>();
};

// Without an engine (a plain unit test) requests still go somewhere harmless.
Haptics& Fallback() {
  static SimulatedHaptics fallback;
  return fallback;
}
}  // namespace

Haptics& Haptics::Current() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return Fallback();
  return *e->Service<HapticsSlot>().haptics;
}

void Haptics::SetCurrent(std::shared_ptr<Haptics> haptics) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  e->Service<HapticsSlot>().haptics = haptics ? std::move(haptics) : std::make_shared<SimulatedHaptics>();
}

}  // namespace platform
