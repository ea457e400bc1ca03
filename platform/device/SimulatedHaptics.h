#pragma once
#include <cstdint>
#include <vector>

#include "platform/device/Haptics.h"

namespace platform {

// One thing the haptics were asked to do, as the simulated device carried it out.
struct HapticRequest {
  enum class Kind : std::uint8_t { AndroidVibration, IosImpact, Haptic };
  Kind kind = Kind::AndroidVibration;
  std::int64_t milliseconds = 0;                // vibrations only
  int amplitude = 0;                            // vibrations only, 1 to 255
  HapticTypes type = HapticTypes::LightImpact;  // impacts only
  double time = 0;                              // real seconds since the engine started
};

// The haptics of headless runs, tests and the desktop: nothing moves, every request is recorded.
class SimulatedHaptics final : public Haptics {
 public:
  void AndroidVibrate(std::int64_t milliseconds, int amplitude) override;
  void IosImpact(HapticTypes type) override;
  void Haptic(HapticTypes type) override;

  const std::vector<HapticRequest>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }

  // The simulated haptics in use by the current engine, or null when another one is in place.
  static SimulatedHaptics* Current() { return CurrentSimulated(); }

 private:
  std::vector<HapticRequest> requests_;
};

}  // namespace platform
