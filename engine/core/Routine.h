#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
struct RoutineState;

// A resumable routine: a C++ coroutine run by the engine on the main thread and owned by a
// component. Write routines as member functions (or functions taking their arguments by value);
// a coroutine lambda with captures must outlive the routine, so avoid them.
//
// A started routine runs at once up to its first wait. The waits:
//   co_await NextFrame{};                  resumes in the next frame's routine phase
//   co_await WaitForSeconds{s};            scaled time; stands still at time scale 0; 0 s = next frame
//   co_await WaitForSecondsRealtime{s};    real (unscaled) time
//   co_await WaitForFixedUpdate{};         after the physics of the next fixed step
//   co_await WaitUntil{pred} / WaitWhile{pred}   checked at once, then every routine phase
//   co_await OtherRoutine();               starts it as a child and resumes when it has finished
//   co_await coroutineHandle;              waits for an already started routine
//   co_await asyncOperation;               waits for an AsyncOperationPtr to complete
//   co_await KeepWaiting{fn};              waits while fn() is true (custom wait objects)
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  bool IsValid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// The handle of a running routine, for stopping it or waiting on it. Reads as not running once the
// routine has finished or been stopped.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<RoutineState> State() const { return state_.lock(); }
  void Reset() { state_.reset(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, FixedStep, Predicate, Child, Async };

// Book-keeping of one running routine (engine-internal).
struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  Ref<Component> ownerRef;
  std::string name;
  WaitKind wait = WaitKind::None;
  std::int64_t frame = 0;  // earliest frame to resume in
  double until = 0.0;      // time to reach (scaled or real)
  std::function<bool()> keepWaiting;
  std::shared_ptr<RoutineState> child;
  AsyncOperationPtr operation;
  RoutineState* parent = nullptr;  // a routine waiting on this one as its child
  bool running = false;
  bool stopRequested = false;
  bool done = false;
  std::exception_ptr childError;
};

namespace detail {
// Wait set-up shared by the awaiters; implemented in RoutineScheduler.cpp.
void SetWaitFrames(RoutineState& s);
void SetWaitScaled(RoutineState& s, double seconds);
void SetWaitRealtime(RoutineState& s, double seconds);
void SetWaitFixed(RoutineState& s);
std::shared_ptr<RoutineState> StartChild(RoutineState& parent, Routine routine);
void RethrowChildError(RoutineState& s);
inline RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h) { return *h.promise().state; }
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWaitFrames(detail::StateOf(h));
  }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWaitScaled(detail::StateOf(h), seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWaitRealtime(detail::StateOf(h), seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::SetWaitFixed(detail::StateOf(h)); }
  void await_resume() const noexcept {}
};

// Waits while the function answers true.
struct KeepWaiting {
  std::function<bool()> keepWaiting;
  explicit KeepWaiting(std::function<bool()> f) : keepWaiting(std::move(f)) {}
  bool await_ready() const { return !keepWaiting(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& s = detail::StateOf(h);
    s.wait = WaitKind::Predicate;
    s.keepWaiting = std::move(keepWaiting);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil : KeepWaiting {
  explicit WaitUntil(std::function<bool()> pred) : KeepWaiting([p = std::move(pred)] { return !p(); }) {}
};

struct WaitWhile : KeepWaiting {
  explicit WaitWhile(std::function<bool()> pred) : KeepWaiting(std::move(pred)) {}
};

struct ChildAwaiter {
  Routine routine;
  std::shared_ptr<RoutineState> child;
  RoutineState* parent = nullptr;
  bool await_ready() { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    parent = &detail::StateOf(h);
    child = detail::StartChild(*parent, std::move(routine));
    return child != nullptr;  // false: it has already finished, go on at once
  }
  void await_resume() {
    if (parent) detail::RethrowChildError(*parent);
  }
};

inline ChildAwaiter operator co_await(Routine&& routine) { return ChildAwaiter{std::move(routine), nullptr, nullptr}; }

struct CoroutineAwaiter {
  std::shared_ptr<RoutineState> target;
  bool await_ready() const { return !target || target->done; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& s = detail::StateOf(h);
    s.wait = WaitKind::Predicate;
    std::weak_ptr<RoutineState> weak = target;
    s.keepWaiting = [weak] {
      auto t = weak.lock();
      return t && !t->done;
    };
  }
  void await_resume() const noexcept {}
};

inline CoroutineAwaiter operator co_await(const Coroutine& c) { return CoroutineAwaiter{c.State()}; }

struct AsyncAwaiter {
  AsyncOperationPtr op;
  bool await_ready() const { return !op || op->IsDone(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& s = detail::StateOf(h);
    s.wait = WaitKind::Async;
    s.operation = op;
  }
  void await_resume() const noexcept {}
};

inline AsyncAwaiter operator co_await(const AsyncOperationPtr& op) { return AsyncAwaiter{op}; }

}  // namespace engine
