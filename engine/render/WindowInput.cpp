/*
 * Drains SDL's event queue and passes on what concerns Input, Screen or the engine's focus and
 * pause state. Pump hands events to Handle one by one, then lets FollowTextInput match SDL's text
 * input to the focused field. Positions come in with a top-left origin and leave in screen pixels
 * with a bottom-left one. The ids of fingers now down and the text input flag last from one call
 * to the next.
 */
#include "engine/render/WindowInput.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

WindowInput::WindowInput(Window& window) : window_(window) {
  // Brings SDL in line with textInput_, which starts false; FollowTextInput acts only on a change.
  SDL_StopTextInput();
  SyncScreenSize();
}

void WindowInput::SyncScreenSize() {
  const int w = window_.DrawableWidth();
  const int h = window_.DrawableHeight();
  // A size with a zero side is ignored, and SetSize is called only for a real change.
  if (w > 0 && h > 0 && (Screen::Width() != w || Screen::Height() != h)) Screen::SetSize(w, h);
}

// With a window of 450 x 800 points and a screen of 900 x 1600 pixels, (100, 200) becomes (200,
// 1600 - 400) = (200, 1200).
Vec2 WindowInput::PointToScreen(float x, float y) const {
  const float pw = static_cast<float>(std::max(1, window_.PointWidth()));
  const float ph = static_cast<float>(std::max(1, window_.PointHeight()));
  const float sx = static_cast<float>(Screen::Width()) / pw;
  const float sy = static_cast<float>(Screen::Height()) / ph;
  return {x * sx, static_cast<float>(Screen::Height()) - y * sy};
}

// An id stays with its finger until release, then is free again: with 0 and 2 held, a new finger
// gets 1. Without `create` an unknown finger gets -2, which Handle drops, so a move or release
// with no press before it has no effect.
int WindowInput::FingerFor(std::int64_t touch, std::int64_t finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  auto it = fingers_.find(key);
  if (it != fingers_.end()) return it->second;
  if (!create) return -2;
  // Small ids from 0, apart from the mouse's finger id.
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [k, v] : fingers_) taken = taken || v == id;
    if (!taken) break;
  }
  fingers_[key] = id;
  return id;
}

bool WindowInput::Handle(Engine& engine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: SyncScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetApplicationFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: engine.SetApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: engine.SetApplicationPause(false); break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL can also report touches as a mouse with this id; taking those too would count a touch
      // twice.
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        Input::MoveMouse(PointToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      // Moved first so that the press or release happens at the event's own position.
      Input::MoveMouse(PointToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::PressMouseButton(button);
      else
        Input::ReleaseMouseButton(button);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions run from 0 to 1 across the window, so they scale by the screen directly:
      // y 0.25 of 1600 becomes 1200.
      const Vec2 p(e.tfinger.x * static_cast<float>(Screen::Width()),
                   (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height()));
      const int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        Input::PressFinger(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::MoveFinger(id, p);
      } else {
        Input::ReleaseFinger(id, p);
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      KeyCode key;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = KeyCode::Escape; break;
        case SDLK_BACKSPACE: key = KeyCode::Backspace; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = KeyCode::Return; break;
        default: return true;
      }
      // The filter also sees key repeats, as presses, since it runs before the repeat check.
      if (keyFilter_ && keyFilter_(key, down)) break;
      if (down && e.key.repeat != 0) {
        // A held Backspace keeps deleting: each repeat is a new press.
        if (key != KeyCode::Backspace) break;
        Input::ReleaseKey(key);
      }
      if (down)
        Input::PressKey(key);
      else
        Input::ReleaseKey(key);
      break;
    }
    case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
    default: break;
  }
  return true;
}

bool WindowInput::Pump(Engine& engine) {
  SDL_Event e;
  // Handle stands first in the && below so that events after a close are still handled.
  bool open = true;
  while (SDL_PollEvent(&e) != 0) open = Handle(engine, e) && open;
  FollowTextInput();
  return open;
}

void WindowInput::FollowTextInput() {
  UiSystem* ui = UiSystem::Find();
  GameObject* selected = ui != nullptr ? ui->Events().CurrentSelectedGameObject() : nullptr;
  InputField* field = selected != nullptr ? selected->GetComponent<InputField>() : nullptr;
  const bool wanted = field != nullptr && field->IsFocused();
  if (wanted && !textInput_) {
    // The IME's window opens under the field (points, origin top-left).
    const Rect r = RectLayout::GetWorldRect(field->GetGameObject()->GetRectTransform());
    const float sx = static_cast<float>(window_.PointWidth()) / static_cast<float>(std::max(1, Screen::Width()));
    const float sy = static_cast<float>(window_.PointHeight()) / static_cast<float>(std::max(1, Screen::Height()));
    // With the screen at 900 x 1600 and the window at 450 x 800, a field at y 200 and 100 high has
    // its top at (1600 - 200 - 100) * 0.5 = 650 points.
    SDL_Rect rect{static_cast<int>(r.x * sx),
                  static_cast<int>((static_cast<float>(Screen::Height()) - r.y - r.height) * sy),
                  static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
  } else if (!wanted && textInput_) {
    SDL_StopTextInput();
  }
  textInput_ = wanted;
}

}  // namespace engine
