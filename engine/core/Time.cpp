/*
 * Forwards to the time state of the current engine and keeps nothing itself. With no engine, reads
 * still work: times and counts are 0, the time scale is 1 and the fixed step is 0.02 seconds,
 * while the setters do nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current() ? Engine::Current()->GetTime().deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Engine::Current() ? Engine::Current()->GetTime().unscaledDeltaTime : 0.0f; }
double Time::TimeSinceStart() { return Engine::Current() ? Engine::Current()->GetTime().time : 0.0; }
double Time::UnscaledTime() { return Engine::Current() ? Engine::Current()->GetTime().unscaledTime : 0.0; }
double Time::RealtimeSinceStartup() {
  return Engine::Current() ? Engine::Current()->GetTime().realtimeSinceStartup : 0.0;
}
float Time::FixedDeltaTime() { return Engine::Current() ? Engine::Current()->GetTime().fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
  // A zero or negative step is ignored and the former one stays, so the fixed step set here is
  // above 0.
  if (seconds > 0 && Engine::Current()) Engine::Current()->GetTime().fixedDeltaTime = seconds;
}
double Time::FixedTime() { return Engine::Current() ? Engine::Current()->GetTime().fixedTime : 0.0; }
float Time::TimeScale() { return Engine::Current() ? Engine::Current()->GetTime().timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  // Unlike the fixed step, a negative scale is not ignored: -2 stores 0 and freezes scaled time.
  if (Engine::Current()) Engine::Current()->GetTime().timeScale = scale > 0 ? scale : 0.0f;
}
std::int64_t Time::FrameCount() { return Engine::Current() ? Engine::Current()->GetTime().frameCount : 0; }
bool Time::InFixedTimeStep() { return Engine::Current() && Engine::Current()->GetTime().inFixedTimeStep; }

}  // namespace engine
