#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
struct ComponentKind;
}

// A piece of behaviour attached to a game object. The engine calls the lifecycle hooks:
//   Awake        once, when the object first becomes active (after the whole scene or prefab is
//                built, in ExecutionOrder), then OnEnable;
//   OnEnable / OnDisable   whenever the component becomes active-and-enabled or stops being so;
//   Start        once, in the Start phase of the first frame in which it is active and enabled;
//                a component added during Update therefore starts in the next frame;
//   FixedUpdate, Update, LateUpdate   every frame (FixedUpdate per fixed step) once started; a
//                class that leaves one of them as it is here is not called for it (when its
//                type does not show it, it hears it once, and the engine calls it no more);
//   OnDestroy    when it or its object is destroyed;
//   OnApplicationFocus / OnApplicationPause   when the host reports them.
// An exception escaping any hook is logged as an exception entry; the frame goes on.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* GetGameObject() const { return gameObject_; }
  Transform* GetTransform() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // True when enabled and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Lower values run first (Awake, OnEnable and the per-frame hooks). The registry uses a negative one.
  virtual int ExecutionOrder() const { return 0; }

  // Starts a routine on this component; it runs at once up to its first wait. A routine cannot
  // start on an inactive object (logged; the handle reads as not running).
  Coroutine StartCoroutine(Routine routine);
  Coroutine StartCoroutine(std::string name, Routine routine);
  // Stops the routine and clears the caller's handle; an empty handle does nothing.
  void StopCoroutine(Coroutine& handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { unusedFrameHooks_ |= kUnusedFixedUpdate; }
  virtual void Update() { unusedFrameHooks_ |= kUnusedUpdate; }
  virtual void LateUpdate() { unusedFrameHooks_ |= kUnusedLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Whether Start has run (it runs once).
  bool HasStarted() const { return started_; }

 protected:
  // The one way a component takes its scene references (the nested struct SceneReferences of a
  // component with scene data): its scene builder hands over the whole struct before the
  // component wakes. A struct handed over once the component has started is refused with an
  // error, since what the component set up from the first one would no longer match.
  template <class References>
  void AssignSceneReferences(References& target, References references) {
    if (started_) {
      Debug::LogError(SceneReferencesRefusal());
      return;
    }
    target = std::move(references);
  }

 private:
  std::string SceneReferencesRefusal() const;

  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;
  // For the engine, which hands a destroyed component's block to the one that takes its memory.
  std::shared_ptr<detail::RefBlock> TakeOverBlock() { return TakeBlock(); }
  void HandBlock(std::shared_ptr<detail::RefBlock> block) { AdoptBlock(std::move(block)); }
  GameObject* gameObject_ = nullptr;
  // The class of the component when its memory may hold another of the same class once it is
  // destroyed (set by whoever made it); null otherwise.
  const detail::ComponentKind* storageKind_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool running_ = false;  // OnEnable delivered and not yet OnDisable
  bool started_ = false;
  bool startListed_ = false;  // waiting in the engine's list of components to start
  std::uint64_t sequence_ = 0;
  int order_ = 0;
  // Routines started on it and not finished, counted while it is not destroyed, so that stopping
  // the routines of a component that has none costs nothing.
  std::uint32_t routineCount_ = 0;
  // The per-frame hooks its class does not override, found on their first call (one bit each).
  static constexpr std::uint8_t kUnusedFixedUpdate = 1;
  static constexpr std::uint8_t kUnusedUpdate = 2;
  static constexpr std::uint8_t kUnusedLateUpdate = 4;
  std::uint8_t unusedFrameHooks_ = 0;
  // The per-frame hooks that class T and every class between it and Component leave as they are
  // here, known from the type alone (set before the component is first listed, so it never joins
  // a list it would leave at its first call). A hook this cannot see (declared private, or
  // overloaded) counts as overridden, and the first call finds out as before.
  template <class T>
  static constexpr std::uint8_t FrameHooksLeftAlone() {
    std::uint8_t bits = 0;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; }) {
      bits |= kUnusedFixedUpdate;
    }
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; }) {
      bits |= kUnusedUpdate;
    }
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; }) {
      bits |= kUnusedLateUpdate;
    }
    return bits;
  }
  // The per-frame hooks whose lists hold it now (the same bits): it is listed while it runs, for
  // the hooks its class may override.
  std::uint8_t listedFrameHooks_ = 0;
};

}  // namespace engine
