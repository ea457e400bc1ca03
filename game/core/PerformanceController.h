#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/VexoLogController.h"

namespace orvane {

// The device's graphics grade; the level picks its rendering quality from it.
ORVANE_ENUM(PerformanceLevel, std::int32_t, Low = 0, Medium = 1, High = 2);

// Grades the device from the frame rate it achieves and remembers the grade in the preference
// "UserPerformanceLevel". The grade is only ever lowered while the game runs, never raised.
//
// Every frame adds one sample, 1 / the unscaled frame time rounded to a whole number, to the
// running mean of the current window (a frame that took no time adds nothing). The grading routine
// waits its start delay (5 s at start-up), then judges one window of 10 s of scaled time after
// another: at High a mean of 40 or less lowers it to Medium, at Medium a mean of 20 or less
// lowers it to Low, and each judgement stores the grade; at Low the routine ends without storing.
// Windows close only while scaled time runs (a paused game keeps sampling into the same window).
//
// Life cycle: a persistent controller of the registry; it starts grading before its first frame,
// and its routines end with it. A stored value that names no grade is logged and read
// as High.
class PerformanceController : public engine::Component {
 public:
  static constexpr std::string_view kUserPerformanceLevelKey = "UserPerformanceLevel";
  static constexpr float kStartDelaySeconds = 5.0f;
  static constexpr double kWindowSeconds = 10.0;
  static constexpr int kCriticalFps = 24;
  static constexpr float kHighMinimumFps = 40.0f;
  static constexpr float kMediumMinimumFps = 20.0f;

  // Raised with the new grade whenever the grade is lowered.
  engine::Event<PerformanceLevel> OnPerformanceLevelUpdated;

  PerformanceLevel CurrentPerformanceLevel() const { return _currentPerformanceLevel; }
  // The mean of the current window's samples.
  float AvarageFPS() const { return _avarageFps; }
  // The samples of kCriticalFps or less in the current window.
  int CriticalFpsCount() const { return _criticalFpsCount; }

  void Start() override;
  void Update() override;

  // Resets the window and reloads the grade from the preference.
  void InitializeVariables();
  void ResetFpsCount();
  // The stored grade, else High.
  PerformanceLevel GetInitialPerformanceLevel() const;

  void StartFpsTestCoroutine(float startDelay);
  void StopFpsTestCoroutine();
  // A routine that only resets the window every 10 s of scaled time.
  void StartFpsLoggerCoroutine();
  void StopFpsLoggerCoroutine();

 private:
  engine::Routine FpsTestRoutine(float startDelay);
  engine::Routine FpsLoggerRoutine();
  // Stores the judged grade; a lower one than the current grade becomes current and is announced.
  void ApplyPerformanceLevel(PerformanceLevel level);

  VexoLogController _logController{VexoLogLevels::Log, "PerformanceController"};
  PerformanceLevel _currentPerformanceLevel = PerformanceLevel::High;
  float _avarageFps = 0.0f;
  int _criticalFpsCount = 0;
  int _fpsCount = 0;
  engine::Coroutine _fpsTestCoroutine;
  engine::Coroutine _fpsLoggerCoroutine;
};

}  // namespace orvane
