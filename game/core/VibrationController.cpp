/*
 * Turns feedback kinds into single requests to the platform's haptics and runs two pulse patterns
 * as coroutines. The one-shot methods and both patterns send their length and amplitude through
 * VibrateAndroid. Each pattern keeps its own handle, so the fail and long patterns can overlap and
 * are stopped separately.
 */
#include "game/core/VibrationController.h"

#include "engine/core/Random.h"

namespace orvane {
namespace {
constexpr int kFailPulses = 2;
constexpr double kFailPulseGapSeconds = 0.14;
constexpr double kLongPulseGapSeconds = 0.06;
// Random pulse of the long pattern; upper bounds exclusive.
constexpr int kLongMinMilliseconds = 14;
constexpr int kLongMaxMilliseconds = 20;
constexpr int kLongMinAmplitude = 40;
constexpr int kLongMaxAmplitude = 60;
}  // namespace

void VibrationController::VibrateDefault() { VibrateAndroid(_vibrateDefaultMilliseconds, _vibrateDefaultAmplitude); }

void VibrationController::VibrateSuccess() { VibrateAndroid(_vibrateSuccessMilliseconds, _vibrateSuccessAmplitude); }

void VibrationController::VibrateLight() { VibrateAndroid(_vibrateLightMilliseconds, _vibrateLightAmplitude); }

void VibrationController::VibrateHeavy() { VibrateAndroid(_vibrateHeavyMilliseconds, _vibrateHeavyAmplitude); }

void VibrationController::VibrateAndroid(std::int64_t milliseconds, int amplitude) {
  platform::Haptics::Current().AndroidVibrate(milliseconds, amplitude);
}

void VibrationController::StartVibrateFail() {
  // Without this stop, a second start would overwrite the handle and leave the earlier routine
  // pulsing with no way to reach it.
  StopVibrateFail();
  _vibrateFailCoroutine = StartCoroutine(VibrateFailRoutine());
}

void VibrationController::StopVibrateFail() {
  if (_vibrateFailCoroutine.IsRunning()) StopCoroutine(_vibrateFailCoroutine);
  _vibrateFailCoroutine.Reset();
}

void VibrationController::StartVibrateLong() {
  StopVibrateLong();
  _vibrateLongCoroutine = StartCoroutine(VibrateLongRoutine());
}

void VibrationController::StopVibrateLong() {
  if (_vibrateLongCoroutine.IsRunning()) StopCoroutine(_vibrateLongCoroutine);
  _vibrateLongCoroutine.Reset();
}

void VibrationController::VibrateIos(platform::HapticTypes hapticType) {
  platform::Haptics::Current().IosImpact(hapticType);
}

void VibrationController::HapticDefault() { Haptic(_vibrateDefaultHapticType); }

void VibrationController::Haptic(platform::HapticTypes hapticType) { platform::Haptics::Current().Haptic(hapticType); }

engine::Routine VibrationController::VibrateFailRoutine() {
  for (int i = 0; i < kFailPulses; ++i) {
    VibrateAndroid(_vibrateFailMilliseconds, _vibrateFailAmplitude);
    // The wait also follows the last pulse, so the pattern counts as running for about 0.28 s,
    // 0.14 s past its second pulse.
    co_await engine::WaitForSeconds(kFailPulseGapSeconds);
  }
  _vibrateFailCoroutine.Reset();
}

engine::Routine VibrationController::VibrateLongRoutine() {
  for (;;) {
    const int milliseconds = engine::Random::Range(kLongMinMilliseconds, kLongMaxMilliseconds);
    const int amplitude = engine::Random::Range(kLongMinAmplitude, kLongMaxAmplitude);
    VibrateAndroid(milliseconds, amplitude);
    co_await engine::WaitForSeconds(kLongPulseGapSeconds);
  }
}

}  // namespace orvane
