#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenPool.h"

namespace engine {

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};
// Callables that can be empty: an empty one makes an empty callback.
template <class T>
concept NullableCallable = IsStdFunction<T>::value || std::is_pointer_v<T> || std::is_member_pointer_v<T>;
}  // namespace detail

// A callback of a tween or sequence: any callable without arguments (a lambda, a function, a
// std::function), kept in the tween library's pool, so handing a lambda to OnComplete takes
// nothing from the heap once the game is warm, whatever it captures. Copies share one callable:
// the tween and the call running it hold the same one, so a callback may replace itself while it
// runs. Empty by default, and when made from an empty std::function or a null pointer.
class TweenCallback {
 public:
  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, TweenCallback> && std::invocable<std::decay_t<F>&>)
      TweenCallback(F&& callable) {  // NOLINT(google-explicit-constructor): lambdas convert as to std::function
    using Callable = std::decay_t<F>;
    if constexpr (detail::NullableCallable<Callable>) {
      if (!callable) return;
    }
    box_ = std::allocate_shared<Box<Callable>>(TweenPoolAllocator<Box<Callable>>(), std::forward<F>(callable));
  }

  explicit operator bool() const { return box_ != nullptr; }
  // Runs the callable; an empty callback does nothing. Exceptions go to the caller.
  void operator()() const {
    if (box_) box_->Run();
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void Run() = 0;
  };
  template <class Callable>
  struct Box final : Base {
    template <class A>
    explicit Box(A&& a) : callable(std::forward<A>(a)) {}
    void Run() override { std::invoke(callable); }
    Callable callable;
  };

  std::shared_ptr<Base> box_;
};

}  // namespace engine
