#include "platform/device/RemoteSettings.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/device/SimulatedRemoteSettings.h"

namespace platform {
namespace {
struct RemoteSettingsSlot {
  std::shared_ptr<RemoteSettings> settings = std::make_shared<SimulatedRemoteSettings>();
};

// Without an engine there are no remote settings: every lookup gives its default.
RemoteSettings& Fallback() {
  static SimulatedRemoteSettings fallback;
  return fallback;
}
}  // namespace

RemoteSettings& RemoteSettings::Current() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return Fallback();
  return *e->Service<RemoteSettingsSlot>().settings;
}

void RemoteSettings::SetCurrent(std::shared_ptr<RemoteSettings> settings) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  e->Service<RemoteSettingsSlot>().settings = settings ? std::move(settings) : std::make_shared<SimulatedRemoteSettings>();
}

}  // namespace platform
