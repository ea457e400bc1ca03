/*
 * Turns each accepted haptic call into a HapticRequest stamped with the engine's real time and
 * appends it to one list, so the list keeps the order of the calls.
 */
#include "platform/device/SimulatedHaptics.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {
namespace {
// Gives 0 when there is no engine, so recording works without one.
double Now() {
  engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetTime().realtimeSinceStartup : 0.0;
}
}  // namespace

void SimulatedHaptics::AndroidVibrate(std::int64_t milliseconds, int amplitude) {
  // Leaves before a request is built, so an ignored vibration shows up in the log but not in the
  // list.
  if (milliseconds <= 0) {
    engine::Debug::LogWarning("Haptics: a vibration of " + std::to_string(milliseconds) + " ms was ignored");
    return;
  }
  HapticRequest request;
  request.kind = HapticRequest::Kind::AndroidVibration;
  request.milliseconds = milliseconds;
  request.amplitude = std::clamp(amplitude, kMinAmplitude, kMaxAmplitude);
  request.time = Now();
  requests_.push_back(request);
}

void SimulatedHaptics::IosImpact(HapticTypes type) {
  HapticRequest request;
  request.kind = HapticRequest::Kind::IosImpact;
  // The length and the amplitude keep their default of 0, as an impact has neither.
  request.type = type;
  request.time = Now();
  requests_.push_back(request);
}

void SimulatedHaptics::Haptic(HapticTypes type) {
  HapticRequest request;
  request.kind = HapticRequest::Kind::Haptic;
  request.type = type;
  request.time = Now();
  requests_.push_back(request);
}

}  // namespace platform
