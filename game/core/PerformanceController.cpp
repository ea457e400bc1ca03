/*
 * Measures the frame rate and lowers the performance grade when the average is too low. Update
 * feeds every timed frame into shared counters; the test routine clears them, waits one window and
 * judges the average. ApplyPerformanceLevel stores each verdict and announces only changes. The
 * test moves the grade down one step at a time, never up, and ends at Low.
 */
#include "game/core/PerformanceController.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

void PerformanceController::Start() {
  ResetFpsCount();
  // Assigned directly, so the initial grade is not announced through OnPerformanceLevelUpdated.
  _currentPerformanceLevel = GetInitialPerformanceLevel();
  StartFpsTestCoroutine(kStartDelaySeconds);
  _logController.Log(VexoLogLevels::Warning, "CurrentPerformanceLevel -> " + ToString(_currentPerformanceLevel));
}

void PerformanceController::Update() {
  const float frameSeconds = engine::Time::UnscaledDeltaTime();
  // A frame without duration would divide by zero below, so it is not counted.
  if (!(frameSeconds > 0.0f)) return;
  const float sample = std::round(1.0f / frameSeconds);
  const auto n = static_cast<float>(_fpsCount);
  // A running mean that needs no list of samples: an average of 60 over 2 frames and a new sample
  // of 30 give (60 * 2 + 30) / 3 = 50.
  _avarageFps = (_avarageFps * n + sample) / (n + 1.0f);
  ++_fpsCount;
  if (sample <= static_cast<float>(kCriticalFps)) ++_criticalFpsCount;
}

void PerformanceController::InitializeVariables() {
  ResetFpsCount();
  _currentPerformanceLevel = GetInitialPerformanceLevel();
}

void PerformanceController::ResetFpsCount() {
  _avarageFps = 0.0f;
  _criticalFpsCount = 0;
  _fpsCount = 0;
}

PerformanceLevel PerformanceController::GetInitialPerformanceLevel() const {
  const std::string key(kUserPerformanceLevelKey);
  if (!engine::Preferences::HasKey(key)) return PerformanceLevel::High;
  const int stored = engine::Preferences::GetInt(key, static_cast<int>(PerformanceLevel::High));
  if (auto level = ToPerformanceLevel(stored)) return *level;
  engine::Debug::LogWarning("PerformanceController: stored grade " + std::to_string(stored) +
                            " names no grade; High is used");
  return PerformanceLevel::High;
}

void PerformanceController::StartFpsTestCoroutine(float startDelay) {
  // Two tests at once would clear each other's counters in the middle of a window.
  StopFpsTestCoroutine();
  _fpsTestCoroutine = StartCoroutine(FpsTestRoutine(startDelay));
}

void PerformanceController::StopFpsTestCoroutine() {
  if (_fpsTestCoroutine.IsRunning()) StopCoroutine(_fpsTestCoroutine);
  _fpsTestCoroutine.Reset();
}

void PerformanceController::StartFpsLoggerCoroutine() {
  StopFpsLoggerCoroutine();
  _fpsLoggerCoroutine = StartCoroutine(FpsLoggerRoutine());
}

void PerformanceController::StopFpsLoggerCoroutine() {
  if (_fpsLoggerCoroutine.IsRunning()) StopCoroutine(_fpsLoggerCoroutine);
  _fpsLoggerCoroutine.Reset();
}

void PerformanceController::ApplyPerformanceLevel(PerformanceLevel level) {
  // Made once: each judgement stores the grade, and a judged frame allocates nothing.
  static const std::string key(kUserPerformanceLevelKey);
  engine::Preferences::SetInt(key, static_cast<int>(level));
  if (level == _currentPerformanceLevel) return;
  // Set before the callback, so a listener that asks for the current grade gets the new one.
  _currentPerformanceLevel = level;
  VexoActionExtension::SafeInvoke(OnPerformanceLevelUpdated, level);
}

engine::Routine PerformanceController::FpsTestRoutine(float startDelay) {
  co_await engine::WaitForSeconds(startDelay);
  for (;;) {
    // Drops the frames of the start delay or of the window before, so each verdict rests on its
    // own window.
    ResetFpsCount();
    co_await engine::WaitForSeconds(kWindowSeconds);
    switch (_currentPerformanceLevel) {
      case PerformanceLevel::High:
        // The comparison is strict: an average exactly at the minimum lowers the grade.
        ApplyPerformanceLevel(_avarageFps > kHighMinimumFps ? PerformanceLevel::High : PerformanceLevel::Medium);
        break;
      case PerformanceLevel::Medium:
        ApplyPerformanceLevel(_avarageFps > kMediumMinimumFps ? PerformanceLevel::Medium : PerformanceLevel::Low);
        break;
      // Nothing lies below Low, so the test ends. The grade is looked at only after a window, so a
      // stored Low still waits through one first.
      case PerformanceLevel::Low: _fpsTestCoroutine.Reset(); co_return;
    }
  }
}

engine::Routine PerformanceController::FpsLoggerRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds(kWindowSeconds);
    ResetFpsCount();
  }
}

}  // namespace orvane
