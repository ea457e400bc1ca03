#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

// What the event system knows about one pointer (a finger, or the mouse as finger -1) when it
// delivers an event. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f, 0.0f};
  Vec2 delta{0.0f, 0.0f};  // movement since the previous frame
  Vec2 pressPosition{0.0f, 0.0f};
  Ref<GameObject> pointerCurrentRaycast;  // the topmost UI object under the pointer, if any
  Ref<GameObject> pointerPressRaycast;    // the topmost UI object under the pointer when it went down
  Ref<GameObject> pointerPress;           // the object that took the press (and may get the click)
  Ref<GameObject> pointerDrag;            // the object that takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
};

// Interfaces that components implement to receive pointer events. The event system delivers an
// event to the first object, from the one under the pointer up through its parents, that has an
// active and enabled component implementing the interface, and calls every such component there.

// The pointer went down on the object.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// The pointer that went down on the object was lifted (wherever it is now), or a drag took it over.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// The pointer went down and up on the object without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// The pointer went down over an object that can be dragged (before any movement).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// The pointer moved beyond the drag threshold since it went down.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// The dragging pointer moved.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

// The dragging pointer was lifted or cancelled.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// The object became the selected one (a press landed on it).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

// The object stopped being the selected one.
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
