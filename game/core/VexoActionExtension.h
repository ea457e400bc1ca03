#pragma once
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace orvane {

// Null-safe invocation of callbacks and events: a missing callback is never an error.
struct VexoActionExtension {
  // Invokes the callback with the values when it is set. What the callback throws passes on to
  // the caller.
  template <class... Params, class... Values>
  static void SafeInvoke(const std::function<void(Params...)>& action, Values&&... values) {
    static_assert(sizeof...(Params) <= 5, "SafeInvoke takes 0 to 5 values");
    if (action) action(std::forward<Values>(values)...);
  }

  // Raises the event for its subscribers in subscription order; no subscribers, nothing happens.
  template <class... Params, class... Values>
  static void SafeInvoke(const engine::Event<Params...>& event, Values&&... values) {
    static_assert(sizeof...(Params) <= 5, "SafeInvoke takes 0 to 5 values");
    event.Invoke(std::forward<Values>(values)...);
  }

  // Invokes the action with `source` and returns `source`.
  template <class T>
  static T& Chain(T& source, const std::function<void(T&)>& action) {
    action(source);
    return source;
  }
};

}  // namespace orvane
