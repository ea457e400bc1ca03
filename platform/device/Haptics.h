#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/EnumTable.h"
#include "platform/ServiceSlot.h"

namespace platform {

class SimulatedHaptics;

// The impact kinds of the phone's haptic engine.
ORVANE_ENUM(HapticTypes, std::uint8_t, LightImpact, MediumImpact, HeavyImpact);

// The phone's haptics: Android vibrations of a length and a strength, and impact haptics (the iOS
// ones, and the generic call that picks whatever the phone offers for an impact kind).
//
// Current() is the engine's instance (ServiceSlot): a simulated, recording one unless a test or
// the host puts another in place.
class Haptics : public ServiceSlot<Haptics, SimulatedHaptics> {
 public:
  static constexpr int kMinAmplitude = 1;
  static constexpr int kMaxAmplitude = 255;

  virtual ~Haptics() = default;

  // One vibration of `milliseconds` at `amplitude` (1 to 255; values outside are clamped, a
  // length of 0 or less does nothing and is logged).
  virtual void AndroidVibrate(std::int64_t milliseconds, int amplitude) = 0;
  // One iOS impact haptic.
  virtual void IosImpact(HapticTypes type) = 0;
  // The generic haptic call for an impact kind.
  virtual void Haptic(HapticTypes type) = 0;
};

extern template class ServiceSlot<Haptics, SimulatedHaptics>;

}  // namespace platform
