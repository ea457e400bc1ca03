#pragma once
#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace platform {

// The engine's instance of one platform service. A service interface derives from
// ServiceSlot<Interface, Simulated> and so gets Current() and SetCurrent(); its simulated class
// gets CurrentSimulated().
//
// Life cycle: each engine holds its own instance, a `Simulated` made on first use unless a test
// or the host put another in place with SetCurrent; it is destroyed with the engine, so scripting
// one engine's service never leaks into the next. A service whose interface has
// `void DeliverCompletions()` is called once a frame in the engine's asynchronous-completions
// phase (whichever instance is in place at that moment), so its answers reach callers on the main
// thread inside the frame loop.
//
// Without an engine (a plain unit test) calls go to one process-wide `Simulated` and SetCurrent
// does nothing. When that instance must behave differently (nothing can ever deliver an answer
// without a frame loop), the simulated class gives `static void PrepareFallback(Simulated&)`.
//
// Adding a service: derive its interface from ServiceSlot<Interface, Simulated> (the simulated
// class may be only declared there), write `extern template class ServiceSlot<Interface,
// Simulated>;` after the interface, `template class ServiceSlot<Interface, Simulated>;` in a .cpp
// that sees both classes, and `static Simulated* Current() { return CurrentSimulated(); }` in the
// simulated class.
template <class Interface, class Simulated>
class ServiceSlot {
 public:
  // The service in place for the current engine.
  static Interface& Current();
  // Puts `service` in place for the current engine; null restores a fresh simulated one.
  static void SetCurrent(std::shared_ptr<Interface> service);
  // The simulated service in use by the current engine, or null when another one is in place.
  static Simulated* CurrentSimulated();

 private:
  struct Holder {
    std::shared_ptr<Interface> service;
    bool hooked = false;
  };
  static Holder& Slot(engine::Engine& e);
  static Interface& Fallback();
};

template <class Interface, class Simulated>
typename ServiceSlot<Interface, Simulated>::Holder& ServiceSlot<Interface, Simulated>::Slot(engine::Engine& e) {
  Holder& holder = e.Service<Holder>();
  if (!holder.service) holder.service = std::make_shared<Simulated>();
  if constexpr (requires(Interface & s) { s.DeliverCompletions(); }) {
    if (!holder.hooked) {
      holder.hooked = true;
      e.AddSystem(engine::FramePhase::AsyncCompletions, [&holder] {
        auto service = holder.service;  // a callback may replace the service
        service->DeliverCompletions();
      });
    }
  }
  return holder;
}

template <class Interface, class Simulated>
Interface& ServiceSlot<Interface, Simulated>::Fallback() {
  static Simulated fallback;
  if constexpr (requires { Simulated::PrepareFallback(fallback); }) {
    static const bool prepared = (Simulated::PrepareFallback(fallback), true);
    (void)prepared;
  }
  return fallback;
}

template <class Interface, class Simulated>
Interface& ServiceSlot<Interface, Simulated>::Current() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return Fallback();
  return *Slot(*e).service;
}

template <class Interface, class Simulated>
void ServiceSlot<Interface, Simulated>::SetCurrent(std::shared_ptr<Interface> service) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  Slot(*e).service = service ? std::move(service) : std::make_shared<Simulated>();
}

template <class Interface, class Simulated>
Simulated* ServiceSlot<Interface, Simulated>::CurrentSimulated() {
  return dynamic_cast<Simulated*>(&Current());
}

}  // namespace platform
