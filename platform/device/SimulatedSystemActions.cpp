/*
 * Appends requests, stamped with the engine's real time, to one list that can be read back or
 * counted by kind; nothing here reaches the operating system.
 */
#include "platform/device/SimulatedSystemActions.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {
namespace {
double Now() {
  engine::Engine* e = engine::Engine::Current();
  // Without a current engine the request is still recorded, with time 0.
  return e != nullptr ? e->GetTime().realtimeSinceStartup : 0.0;
}
}  // namespace

void SimulatedSystemActions::MoveTaskToBack() {
  requests_.push_back({SystemActionRequest::Kind::MoveTaskToBack, {}, Now()});
}

void SimulatedSystemActions::OpenUrl(const std::string& url) {
  // Returns before recording, so an empty address leaves a warning but adds nothing to CountOf.
  if (url.empty()) {
    engine::Debug::LogWarning("SystemActions: an empty address was not opened");
    return;
  }
  requests_.push_back({SystemActionRequest::Kind::OpenUrl, url, Now()});
}

int SimulatedSystemActions::CountOf(SystemActionRequest::Kind kind) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [kind](const SystemActionRequest& r) { return r.kind == kind; }));
}

}  // namespace platform
