/*
 * Forwards static input calls to the input system of the current engine, looked up anew on each
 * call, so no device state is kept here. Queries read what the last poll left behind, while
 * injection calls only queue events for the next poll. A value injected now is therefore not
 * visible to a query made right after it.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

int Input::TouchCount() { return static_cast<int>(InputSystem::Current().Touches().size()); }

// Returns a copy, so the caller may keep it across frames, unlike an element of Touches().
Touch Input::GetTouch(int index) {
  const auto& touches = InputSystem::Current().Touches();
  // The size is cast to int so that a negative index compares as negative; with two touches, -1
  // and 2 both take the error path.
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                    std::to_string(touches.size()) + " touches).");
    return Touch{};
  }
  return touches[static_cast<std::size_t>(index)];
}

// The reference is to the live list, whose contents change at the next poll.
const std::vector<Touch>& Input::Touches() { return InputSystem::Current().Touches(); }

bool Input::GetMouseButton(int button) { return InputSystem::Current().MouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return InputSystem::Current().MouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::Current().MouseButtonUp(button); }
Vec2 Input::MousePosition() { return InputSystem::Current().MousePosition(); }
bool Input::MousePresent() { return InputSystem::Current().MousePresent(); }

bool Input::GetKey(KeyCode key) { return InputSystem::Current().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Current().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Current().KeyUp(key); }
const std::string& Input::InputString() { return InputSystem::Current().InputString(); }

void Input::PressFinger(int fingerId, Vec2 screenPoint) { InputSystem::Current().PressFinger(fingerId, screenPoint); }
void Input::MoveFinger(int fingerId, Vec2 screenPoint) { InputSystem::Current().MoveFinger(fingerId, screenPoint); }
void Input::ReleaseFinger(int fingerId, Vec2 screenPoint) {
  InputSystem::Current().ReleaseFinger(fingerId, screenPoint);
}
void Input::ReleaseFinger(int fingerId) { InputSystem::Current().ReleaseFinger(fingerId); }
void Input::CancelFinger(int fingerId) { InputSystem::Current().CancelFinger(fingerId); }
// Both events are queued at once; the poll applies the press, marks the key as changed and holds
// the release for the following poll.
void Input::PressBack() {
  InputSystem& input = InputSystem::Current();
  input.PressKey(KeyCode::Escape);
  input.ReleaseKey(KeyCode::Escape);
}
void Input::PressKey(KeyCode key) { InputSystem::Current().PressKey(key); }
void Input::ReleaseKey(KeyCode key) { InputSystem::Current().ReleaseKey(key); }
void Input::MoveMouse(Vec2 screenPoint) { InputSystem::Current().MoveMouse(screenPoint); }
void Input::PressMouseButton(int button) { InputSystem::Current().PressMouseButton(button); }
void Input::ReleaseMouseButton(int button) { InputSystem::Current().ReleaseMouseButton(button); }
void Input::TypeText(std::string_view utf8) { InputSystem::Current().TypeText(utf8); }

}  // namespace engine
