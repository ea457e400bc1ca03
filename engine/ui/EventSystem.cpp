/*
 * Keeps a record per pointer id from frame to frame and steers it by the touch phase. A press
 * stores which objects take the press and the drag; later phases act on those stored objects, and
 * the object now under the pointer matters only for the click. Pointers are handled before the
 * keyboard, so text typed in a frame goes to the field selected in that same frame. Handlers may
 * destroy objects, so they are held as Ref and tested for null before use.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem& EventSystem::Current() { return UiSystem::Current().Events(); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pointerCurrentRaycast.Get() != nullptr;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second.data : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* old = selected_.Get();
  if (old == go) return;
  // Stored before any handler runs, so handlers already see the new selection.
  selected_ = Ref<GameObject>(go);
  if (old != nullptr) Execute<IDeselectHandler>(old, [](IDeselectHandler* h) { h->OnDeselect(); });
  // The deselect handler may have selected something else meanwhile; `go` is then not told that it
  // was selected.
  if (go != nullptr && selected_.Get() == go) Execute<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
}

void EventSystem::Process() {
  const InputSystem& input = InputSystem::Current();
  for (auto& [id, pointer] : pointers_) pointer.seen = false;
  for (const Touch& touch : input.Touches()) {
    Pointer& pointer = pointers_[touch.fingerId];
    pointer.seen = true;
    PointerEventData& data = pointer.data;
    data.pointerId = touch.fingerId;
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    GameObject* hit = ui_.Raycast(touch.position);
    data.pointerCurrentRaycast = Ref<GameObject>(hit);
    switch (touch.phase) {
      case TouchPhase::Began: Press(data, hit); break;
      case TouchPhase::Moved: Drag(data); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
        // The finger may have moved in its last frame, and that movement can still start a drag
        // and so rule out the click.
        Drag(data);
        Release(data, hit, false);
        break;
      case TouchPhase::Cancelled: Release(data, hit, true); break;
    }
  }
  // The mouse hovers without a button down; it is over the UI where the raycast says.
  if (input.MousePresent() && input.FindTouch(Input::kMouseFingerId) == nullptr) {
    Pointer& mouse = pointers_[Input::kMouseFingerId];
    mouse.seen = true;
    // Starting from empty data keeps an earlier press or drag from carrying over into hovering.
    mouse.data = PointerEventData{};
    mouse.data.pointerId = Input::kMouseFingerId;
    mouse.data.position = input.MousePosition();
    mouse.data.pointerCurrentRaycast = Ref<GameObject>(ui_.Raycast(input.MousePosition()));
  }
  // A lifted touch was still seen in its last frame, so its record survives that frame and goes in
  // the next.
  std::erase_if(pointers_, [](const auto& entry) { return !entry.second.seen; });
  ProcessKeyboard();
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
  data.eligibleForClick = true;
  data.delta = Vec2(0.0f, 0.0f);
  data.dragging = false;
  data.pressPosition = data.position;
  data.pointerPressRaycast = Ref<GameObject>(hit);

  // The selection moves before the pointer down is delivered. A press on nothing selectable yields
  // null here and clears it.
  GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
  if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

  GameObject* press =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler* h) { h->OnPointerDown(data); });
  // An object that handles only clicks still has to be remembered, or the release would have
  // nothing to compare with.
  if (press == nullptr) press = GetEventHandler<IPointerClickHandler>(hit);
  data.pointerPress = Ref<GameObject>(press);

  GameObject* drag = GetEventHandler<IDragHandler>(hit);
  data.pointerDrag = Ref<GameObject>(drag);
  if (drag != nullptr) {
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(data); });
  }
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (drag == nullptr) return;
  if (!data.dragging) {
    // Measured straight from the press point, not along the path: with a threshold of 10, 9 pixels
    // wait and exactly 10 start the drag.
    if (glm::length(data.position - data.pressPosition) < pixelDragThreshold_) return;
    data.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(data); });
  }
  // A drag is never a click; when another object took the press, the drag takes it over and that
  // object is released at once.
  data.eligibleForClick = false;
  GameObject* press = data.pointerPress.Get();
  if (press != drag) {
    if (press != nullptr) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
    // Cleared so that the release sends neither a second pointer up nor a click.
    data.pointerPress = nullptr;
  }
  if (data.delta != Vec2(0.0f, 0.0f)) {
    Execute<IDragHandler>(drag, [&](IDragHandler* h) { h->OnDrag(data); });
  }
}

void EventSystem::Release(PointerEventData& data, GameObject* hit, bool cancelled) {
  GameObject* press = data.pointerPress.Get();
  if (press != nullptr) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
  // The click handler found under the release must be the very object that took the press. If a
  // child handles pointer down and only its parent handles clicks, the two differ and no click is
  // sent.
  if (!cancelled && press != nullptr && press == clickHandler && data.eligibleForClick) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(data); });
  }
  GameObject* drag = data.pointerDrag.Get();
  if (drag != nullptr && data.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(data); });
  data.pointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;
  data.eligibleForClick = false;
}

void EventSystem::ProcessKeyboard() {
  GameObject* selected = selected_.Get();
  if (selected == nullptr) return;
  InputField* field = selected->GetComponent<InputField>();
  if (field == nullptr || !field->IsFocused()) return;
  const InputSystem& input = InputSystem::Current();
  // This call doesn't go through Execute, so it needs its own catch to keep an exception from
  // leaving Process.
  try {
    field->ProcessKeyboard(input.InputString(), input.KeyDown(KeyCode::Backspace), input.KeyDown(KeyCode::Return));
  } catch (...) {
    Debug::LogCurrentException("input field");
  }
}

}  // namespace engine
