#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/device/Haptics.h"

namespace orvane {

// The game's persistent haptics service: named feedback kinds as Android vibrations (a length and
// a strength) or iOS impact haptics, and two repeating patterns. It does not read the player's
// vibration switch; callers check it first.
class VibrationController : public engine::Component {
 public:
  // Tuning, set by the scene; these defaults apply when it sets none. Lengths in milliseconds,
  // amplitudes on the Android scale 1 to 255.
  int _vibrateDefaultMilliseconds = 20;
  int _vibrateDefaultAmplitude = 80;
  platform::HapticTypes _vibrateDefaultHapticType = platform::HapticTypes::LightImpact;
  int _vibrateSuccessMilliseconds = 60;
  int _vibrateSuccessAmplitude = 150;
  platform::HapticTypes _vibrateSuccessHapticType = platform::HapticTypes::MediumImpact;
  int _vibrateFailMilliseconds = 16;
  int _vibrateFailAmplitude = 30;
  platform::HapticTypes _vibrateFailHapticType = platform::HapticTypes::LightImpact;
  int _vibrateLightMilliseconds = 16;
  int _vibrateLightAmplitude = 30;
  platform::HapticTypes _vibrateLightHapticType = platform::HapticTypes::LightImpact;
  int _vibrateHeavyMilliseconds = 80;
  int _vibrateHeavyAmplitude = 255;
  platform::HapticTypes _vibrateHeavyHapticType = platform::HapticTypes::HeavyImpact;

  void VibrateDefault();
  void VibrateSuccess();
  void VibrateLight();
  void VibrateHeavy();
  // One vibration through the platform's haptics.
  void VibrateAndroid(std::int64_t milliseconds, int amplitude);

  // Two short fail pulses 0.14 s apart (scaled time); a running one starts over.
  void StartVibrateFail();
  void StopVibrateFail();
  // Short random pulses every 0.06 s (scaled time) until StopVibrateLong; a running one starts over.
  void StartVibrateLong();
  void StopVibrateLong();

  void VibrateIos(platform::HapticTypes hapticType);
  void HapticDefault();
  void Haptic(platform::HapticTypes hapticType);

  bool IsVibrateFailRunning() const { return _vibrateFailCoroutine.IsRunning(); }
  bool IsVibrateLongRunning() const { return _vibrateLongCoroutine.IsRunning(); }

 private:
  engine::Routine VibrateFailRoutine();
  engine::Routine VibrateLongRoutine();

  engine::Coroutine _vibrateFailCoroutine;
  engine::Coroutine _vibrateLongCoroutine;
};

}  // namespace orvane
