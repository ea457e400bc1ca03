#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

void LogEventCallbackException();  // Log.cpp side: logs the exception in flight.

// Identifies one subscription made with a plain callable.
struct Subscription {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A multicast event. Subscribers are called in subscription order; the list is snapshotted when
// the event is raised, so subscribing or unsubscribing inside a callback takes effect from the next
// raise. A subscriber bound to an engine object is skipped (and dropped) once that object is
// destroyed. An exception escaping a subscriber is logged and the remaining subscribers still run.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription Subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->id = ++nextId_;
    slot->fn = std::move(handler);
    slots_.push_back(slot);
    return Subscription{slot->id};
  }

  // Subscribes a member function; the pair (object, method) is the subscription's identity, so the
  // same pair unsubscribes it. Subscribing the same pair twice calls it twice.
  template <class C, class M>
  requires std::is_member_function_pointer_v<M>
  void Subscribe(C* target, M method) {
    auto slot = std::make_shared<Slot>();
    slot->id = ++nextId_;
    slot->target = target;
    slot->method = MethodKey(method);
    if constexpr (std::is_base_of_v<Object, C>) slot->owner = Ref<Object>(target);
    slot->fn = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    slots_.push_back(slot);
  }

  // Subscribes a callable that lives as long as `owner`: once the owner is destroyed the callable
  // is never called again.
  template <class O>
  requires std::is_base_of_v<Object, O> Subscription Subscribe(O* owner, Handler handler) {
    Subscription s = Subscribe(std::move(handler));
    slots_.back()->target = owner;
    slots_.back()->owner = Ref<Object>(owner);
    return s;
  }

  // Removes the most recent subscription of (object, method); nothing when there is none.
  template <class C, class M>
  requires std::is_member_function_pointer_v<M>
  void Unsubscribe(C* target, M method) {
    auto key = MethodKey(method);
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
      if ((*it)->target == target && (*it)->method == key) {
        slots_.erase(std::next(it).base());
        return;
      }
    }
  }

  void Unsubscribe(Subscription subscription) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == subscription.id) {
        slots_.erase(it);
        return;
      }
    }
  }

  // Removes every subscription whose target or owner is `target`.
  void UnsubscribeAll(const void* target) {
    std::erase_if(slots_, [target](const auto& s) { return s->target == target; });
  }

  void Clear() { slots_.clear(); }
  bool HasSubscribers() const { return !slots_.empty(); }
  std::size_t SubscriberCount() const { return slots_.size(); }

  template <class... CallArgs>
  void Invoke(CallArgs&&... args) const {
    if (slots_.empty()) return;
    bool anyDead = false;
    auto call = [&](const std::shared_ptr<Slot>& slot) {
      if (slot->target != nullptr && slot->owner.IsBound() && !slot->owner) {
        anyDead = true;
        return;
      }
      try {
        slot->fn(args...);
      } catch (...) {
        LogEventCallbackException();
      }
    };
    if (slots_.size() == 1) {
      // The common case copies no list: holding the one slot keeps it alive through its call.
      std::shared_ptr<Slot> only = slots_.front();
      call(only);
    } else {
      auto snapshot = slots_;
      for (const auto& slot : snapshot) call(slot);
    }
    if (anyDead) {
      std::erase_if(const_cast<Event*>(this)->slots_,
                    [](const auto& s) { return s->target != nullptr && s->owner.IsBound() && !s->owner; });
    }
  }

  template <class... CallArgs>
  void operator()(CallArgs&&... args) const {
    Invoke(std::forward<CallArgs>(args)...);
  }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Slot {
    std::uint64_t id = 0;
    const void* target = nullptr;
    Key method{};
    Ref<Object> owner;
    Handler fn;
  };

  template <class M>
  static Key MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  std::uint64_t nextId_ = 0;
};

}  // namespace engine
