/*
 * Keeps coroutine frames alive and decides when each one runs again. Start and StartChild put a
 * new state in newRoutines_ and resume it at once; Step moves those states into routines_, tests
 * each wait against the clock in time_ and calls Resume, which hands a finished or stopped routine
 * to Finish. The wait itself is written by the SetWait methods while the coroutine is suspending,
 * so Resume must clear the old wait before it runs the body. Finish destroys the frame, then
 * passes control or an error to a waiting parent. Finished states stay in the lists, marked done,
 * until a Step erases them.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { DestroyAll(); }

// Marking each state done makes later Resume, Stop and Finish calls return early, and the cleared
// handle means a second call, such as the destructor's after a shutdown, destroys no frame twice.
// No parent is resumed and no error is logged.
void RoutineScheduler::DestroyAll() {
  for (auto* list : {&routines_, &newRoutines_}) {
    for (auto& r : *list) {
      if (r->handle) r->handle.destroy();
      r->handle = {};
      r->done = true;
    }
  }
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  if (!routine.IsValid()) return Coroutine();
  if (owner == nullptr || owner->IsDestroyed()) return Coroutine();
  if (!owner->GetGameObject()->ActiveInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner->GetGameObject()->GetName() +
                    "' is inactive!");
    return Coroutine();
  }
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  // The back pointer has to be in place before Resume below, because the body's first wait already
  // needs the state.
  state->handle.promise().state = state.get();
  // The raw pointer only serves for comparison in the stop methods; code that touches the
  // component goes through ownerRef, which can tell that it is gone.
  state->owner = owner;
  state->ownerRef = Ref<Component>(owner);
  state->name = std::move(name);
  // Counted and listed before the first resume: the body may finish at once, and Finish then takes
  // the count down again, or it may call StopAll, which has to find this routine.
  ++owner->routineCount_;
  newRoutines_.push_back(state);
  Resume(*state);
  return Coroutine(state);
}

// The child shares its parent's owner, so StopAll reaches both. A null result tells the caller
// that there is nothing to wait for: the routine was empty or ran to its end inside this call.
std::shared_ptr<RoutineState> RoutineScheduler::StartChild(RoutineState& parent, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  if (!state->handle) return nullptr;
  state->handle.promise().state = state.get();
  state->owner = parent.owner;
  state->ownerRef = parent.ownerRef;
  state->parent = &parent;
  if (Component* owner = state->ownerRef.Get()) ++owner->routineCount_;
  newRoutines_.push_back(state);
  Resume(*state);
  if (state->done) return nullptr;  // finished at once; its error (if any) is the parent's now
  // Set only now, after the child's first run. Had the child finished during that run, Finish
  // would have seen a parent not yet waiting and only stored the error, without resuming a
  // coroutine that is still executing.
  parent.wait = WaitKind::Child;
  parent.child = state;
  return state;
}

void RoutineScheduler::Resume(RoutineState& s) {
  if (s.done || !s.handle) return;
  s.wait = WaitKind::None;
  s.keepWaiting = nullptr;
  // The old wait is dropped before the body runs, since the next wait fills the same fields during
  // resume().
  s.operation.reset();
  s.running = true;
  s.handle.resume();
  s.running = false;
  // A stop requested from inside the body could not destroy the executing frame, so it is carried
  // out here, once the frame is suspended.
  if (s.handle.done() || s.stopRequested) Finish(s);
}

// Ends a routine once, whether it returned, threw or was stopped. It must not be called while the
// frame executes.
void RoutineScheduler::Finish(RoutineState& s) {
  if (s.done) return;
  std::exception_ptr error;
  if (s.handle) {
    // The error lives in the promise, which goes away with the frame, so it is copied out before
    // destroy(). A frame stopped halfway has no result to read.
    if (s.handle.done()) error = s.handle.promise().error;
    s.handle.destroy();
    s.handle = {};
  }
  s.done = true;
  if (Component* owner = s.ownerRef.Get()) --owner->routineCount_;
  if (s.child) {
    // A child that outlives its parent goes on by itself; without this it would later follow a
    // pointer to a dead parent, and now its error is logged instead.
    s.child->parent = nullptr;
    s.child.reset();
  }
  RoutineState* parent = s.parent;
  s.parent = nullptr;
  if (s.stopRequested) return;  // a stopped child leaves its parent waiting, as a stopped routine never ends
  if (parent != nullptr && !parent->done) {
    // Stored even when null, and before the parent resumes, so that RethrowChildError finds the
    // outcome of this child.
    parent->childError = error;
    if (parent->wait == WaitKind::Child && parent->child.get() == &s) {
      auto keep = parent->child;  // keep this state alive while the parent runs
      parent->child.reset();
      Resume(*parent);
    }
    return;
  }
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      Debug::LogCurrentException("routine");
    }
  }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->done) return;
  state->stopRequested = true;
  // While the routine runs, only the request is recorded, and Resume finishes it at the next
  // suspension.
  if (!state->running) Finish(*state);
}

void RoutineScheduler::StopWhere(const std::function<bool(const RoutineState&)>& match) {
  for (auto* list : {&routines_, &newRoutines_}) {
    // Indexing with a fresh size() tolerates a list that grows during the loop, where iterators
    // would be invalidated.
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto s = (*list)[i];  // stopping may resume others that start routines: hold this one
      if (!s->done && match(*s)) Stop(s);
    }
  }
}

void RoutineScheduler::StopNamed(Component* owner, std::string_view name) {
  // routineCount_ is zero for a component without live routines, which spares the scan of both
  // lists.
  if (owner == nullptr || owner->routineCount_ == 0) return;
  StopWhere([&](const RoutineState& s) { return s.owner == owner && s.name == name; });
}

void RoutineScheduler::StopAll(Component* owner) {
  if (owner == nullptr || owner->routineCount_ == 0) return;
  StopWhere([&](const RoutineState& s) { return s.owner == owner; });
}

std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (const auto& s : routines_) n += s->done ? 0 : 1;
  for (const auto& s : newRoutines_) n += s->done ? 0 : 1;
  return n;
}

void RoutineScheduler::Step(bool fixedStep) {
  if (!newRoutines_.empty()) {
    routines_.insert(routines_.end(), std::make_move_iterator(newRoutines_.begin()),
                     std::make_move_iterator(newRoutines_.end()));
    newRoutines_.clear();
  }
  const std::int64_t frame = time_.frameCount;
  const double now = time_.time;
  const double real = time_.realtimeSinceStartup;
  bool anyDone = false;
  // The bound is fixed up front, and entries are erased only after the loop, so index i keeps
  // naming the same routine.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done) {
      anyDone = true;
      continue;
    }
    bool resume = false;
    if (fixedStep) {
      resume = s->wait == WaitKind::FixedStep && time_.fixedStepCount >= s->frame;
    } else {
      switch (s->wait) {
        case WaitKind::Frame: resume = frame >= s->frame; break;
        // The small tolerance absorbs rounding in summed time: ten additions of 0.1 give
        // 0.9999999999999999, which would otherwise miss a wait until 1.0 and cost one more frame.
        case WaitKind::ScaledTime: resume = frame >= s->frame && now + 1e-9 >= s->until; break;
        case WaitKind::RealTime: resume = frame >= s->frame && real + 1e-9 >= s->until; break;
        // The routine resumes when the function is empty or returns false. If it throws, the
        // exception is logged here and the routine ends as a stopped one, without being resumed.
        case WaitKind::Predicate: try { resume = !s->keepWaiting || !s->keepWaiting();
          } catch (...) {
            Debug::LogCurrentException("routine wait");
            s->stopRequested = true;
            Finish(*s);
          }
          break;
        case WaitKind::Async: resume = !s->operation || s->operation->IsDone(); break;
        // A routine waiting on a child is not polled; the child's Finish resumes it.
        default: break;
      }
    }
    if (resume) {
      // The vector may grow while resuming; hold the state, not an iterator.
      auto hold = routines_[i];
      Resume(*hold);
    }
    if (s->done) anyDone = true;
  }
  if (anyDone) {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
  }
}

void RoutineScheduler::SetWaitFrames(RoutineState& s) const {
  s.wait = WaitKind::Frame;
  s.frame = time_.frameCount + 1;
}

void RoutineScheduler::SetWaitScaled(RoutineState& s, double seconds) const {
  s.wait = WaitKind::ScaledTime;
  // The frame bound makes even a wait of zero seconds last one frame: set in frame 1, it gives
  // frame 2 with a time that has already passed.
  s.frame = time_.frameCount + 1;
  s.until = time_.time + seconds;
}

void RoutineScheduler::SetWaitRealtime(RoutineState& s, double seconds) const {
  s.wait = WaitKind::RealTime;
  s.frame = time_.frameCount + 1;
  s.until = time_.realtimeSinceStartup + seconds;
}

void RoutineScheduler::SetWaitFixed(RoutineState& s) const {
  s.wait = WaitKind::FixedStep;
  s.frame = time_.fixedStepCount + 1;  // the next fixed step, whether or not one is running now
}

// The awaiters of Routine.h reach the current engine's scheduler through these.
namespace detail {
void SetWaitFrames(RoutineState& s) { Engine::Instance().Routines().SetWaitFrames(s); }
void SetWaitScaled(RoutineState& s, double seconds) { Engine::Instance().Routines().SetWaitScaled(s, seconds); }
void SetWaitRealtime(RoutineState& s, double seconds) { Engine::Instance().Routines().SetWaitRealtime(s, seconds); }
void SetWaitFixed(RoutineState& s) { Engine::Instance().Routines().SetWaitFixed(s); }
std::shared_ptr<RoutineState> StartChild(RoutineState& parent, Routine routine) {
  return Engine::Instance().Routines().StartChild(parent, std::move(routine));
}
void RethrowChildError(RoutineState& s) {
  if (s.childError) {
    auto e = s.childError;
    // Cleared before the throw so that one failure is delivered once and a later wait does not
    // raise it again.
    s.childError = nullptr;
    std::rethrow_exception(e);
  }
}
}  // namespace detail

bool Coroutine::IsRunning() const {
  // The handle does not keep the state alive, so both an erased state and a done one that is still
  // listed count as not running.
  auto s = state_.lock();
  return s && !s->done;
}

}  // namespace engine
