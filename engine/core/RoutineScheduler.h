#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

// Runs the routines of one engine. A started routine runs at once up to its first wait; each
// frame the engine calls Step(true) after the physics of every fixed step and Step(false) once
// after Update, and a routine resumes in the first of those whose wait is over (routines started
// during a step are looked at from the next one on). Stopping marks a routine done and destroys
// its coroutine frame; a routine stopped while it runs is finished as soon as it suspends.
// An exception escaping a routine is logged and ends that routine only; a child's exception is
// rethrown into the parent that waits on it.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine owned by `owner`; an empty handle when the routine is empty, the owner is
  // gone, or its object is inactive (logged).
  Coroutine Start(Component* owner, Routine routine, std::string name);
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopNamed(Component* owner, std::string_view name);
  void StopAll(Component* owner);
  std::size_t RunningCount() const;

  // Resumes the routines whose wait is over: those waiting for the fixed step when `fixedStep`,
  // every other kind of wait otherwise.
  void Step(bool fixedStep);
  // Destroys every coroutine frame without resuming it (the engine's shutdown).
  void DestroyAll();

  // Used by the routine waits.
  void SetWaitFrames(RoutineState& s) const;
  void SetWaitScaled(RoutineState& s, double seconds) const;
  void SetWaitRealtime(RoutineState& s, double seconds) const;
  void SetWaitFixed(RoutineState& s) const;
  std::shared_ptr<RoutineState> StartChild(RoutineState& parent, Routine routine);

 private:
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void StopWhere(const std::function<bool(const RoutineState&)>& match);

  const TimeState& time_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::shared_ptr<RoutineState>> newRoutines_;
};

}  // namespace engine
