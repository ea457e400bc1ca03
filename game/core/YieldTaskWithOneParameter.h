#pragma once
#include "engine/core/AsyncTask.h"
#include "engine/core/Routine.h"

namespace orvane {

// Lets a routine wait for an asynchronous task with a result: `co_await YieldTaskWithOneParameter(t)`
// resumes when the task completes, fails or is cancelled; the routine inspects the task itself.
template <class T>
class YieldTaskWithOneParameter {
 public:
  explicit YieldTaskWithOneParameter(engine::AsyncTaskPtr<T> task) : Task(std::move(task)) {}
  const engine::AsyncTaskPtr<T> Task;

  bool KeepWaiting() const {
    if (!Task) return false;
    if (Task->IsCancelled() || Task->IsFaulted()) return false;
    return !Task->IsCompleted();
  }

  engine::KeepWaiting operator co_await() const {
    return engine::KeepWaiting([wait = *this] { return wait.KeepWaiting(); });
  }
};

}  // namespace orvane
