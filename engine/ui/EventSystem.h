#pragma once
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class UiSystem;

// Turns the touches of each frame into UI events. Every frame, right after the input poll and a
// layout pass, it hit-tests each touch against the UI (topmost first), delivers pointer down, up
// and click, begin drag, drag and end drag to the objects hit, moves the selection (an input
// field keeps the keyboard while selected) and remembers, per finger, whether the pointer is over
// the UI. A press that turns into a drag is no click; when the drag goes to another object (a
// scroll view under a button) that object's press ends at once.
class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui) : ui_(ui) {}
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of the current engine.
  static EventSystem& Current();

  // Delivers this frame's pointer and keyboard events; the UI system runs it once per frame.
  void Process();

  // Whether the pointer of `pointerId` (a finger id, or Input::kMouseFingerId for the mouse) is
  // over a UI element that takes raycasts, as of this frame's processing. True in the frame in
  // which the finger went down on the UI and until the frame in which it was lifted.
  bool IsPointerOverGameObject(int pointerId = Input::kMouseFingerId) const;
  // The event data of a pointer that is down (or the mouse), or null.
  const PointerEventData* FindPointer(int pointerId) const;

  // Movement in pixels before a press becomes a drag.
  float PixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(float pixels) { pixelDragThreshold_ = pixels >= 0.0f ? pixels : 0.0f; }

  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the current object (IDeselectHandler) and selects `go` (ISelectHandler); null clears.
  void SetSelectedGameObject(GameObject* go);

  // The first object from `go` up through its parents with an active, enabled component that
  // implements I; null when there is none.
  template <class I>
  static GameObject* GetEventHandler(GameObject* go);
  // Calls `call(handler)` on every active, enabled component of `go` that implements I; an
  // exception escaping a handler is logged. True when at least one handler was called.
  template <class I, class F>
  static bool Execute(GameObject* go, F&& call);
  // Execute on GetEventHandler<I>(go); answers the object that handled it, or null.
  template <class I, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* handler = GetEventHandler<I>(go);
    if (handler != nullptr) Execute<I>(handler, std::forward<F>(call));
    return handler;
  }

 private:
  struct Pointer {
    PointerEventData data;
    bool seen = false;
  };
  void Press(PointerEventData& data, GameObject* hit);
  void Drag(PointerEventData& data);
  void Release(PointerEventData& data, GameObject* hit, bool cancelled);
  void ProcessKeyboard();

  UiSystem& ui_;
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  float pixelDragThreshold_ = 10.0f;
};

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (Transform* t = go != nullptr ? go->GetTransform() : nullptr; t != nullptr; t = t->GetParent()) {
    GameObject* g = t->GetGameObject();
    if (g == nullptr || g->IsDestroyed() || !g->ActiveInHierarchy()) continue;
    for (const auto& c : g->Components()) {
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr) return g;
    }
  }
  return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* go, F&& call) {
  if (go == nullptr || go->IsDestroyed()) return false;
  bool any = false;
  // By index: a handler may add components to the object.
  for (std::size_t i = 0; i < go->Components().size(); ++i) {
    Component* c = go->Components()[i].get();
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    I* handler = dynamic_cast<I*>(c);
    if (handler == nullptr) continue;
    any = true;
    try {
      call(handler);
    } catch (...) {
      Debug::LogCurrentException("UI event handler");
    }
  }
  return any;
}

}  // namespace engine
