#pragma once
#include <cstdint>

namespace engine {

// Time of the frame loop. Scaled time follows the time scale (0 freezes it); unscaled and real
// time do not. Inside FixedUpdate, DeltaTime() is the fixed step.
struct TimeState {
  double time = 0.0;                  // scaled seconds since start
  double unscaledTime = 0.0;          // unscaled seconds since start
  double realtimeSinceStartup = 0.0;  // real seconds since start (not clamped)
  double fixedTime = 0.0;             // scaled time of the last fixed step
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  bool inFixedTimeStep = false;
  double fixedAccumulator = 0.0;
};

// Static view of the current engine's time.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double TimeSinceStart();  // scaled
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double FixedTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static std::int64_t FrameCount();
  static bool InFixedTimeStep();
};

}  // namespace engine
