#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

class Engine;
class Window;

// Turns SDL's events into the engine's input and host events: the left mouse button and the
// mouse through the mouse-as-touch path, SDL touches as fingers, Escape as the back key,
// Backspace and Return for input fields, typed (and IME-composed) text through SDL's text events,
// window focus, minimising as a pause, and resizes as the engine's screen size (the framebuffer's
// pixels; positions are flipped to the engine's bottom-left origin). Text input is on only while
// an input field has the keyboard, with the IME's window placed at the field.
class WindowInput {
 public:
  explicit WindowInput(Window& window);

  // Handles every pending event; false once the window was closed or the process asked to stop
  // (SDL turns SIGINT and SIGTERM into a close).
  bool Pump(Engine& engine);
  // Handles one event (also for events a test pushes); false for a close.
  bool Handle(Engine& engine, const SDL_Event& event);
  // Matches the screen size to the window's framebuffer.
  void SyncScreenSize();
  // Turns SDL text input on or off to follow the focused input field.
  void FollowTextInput();
  // A key the filter takes (returns true for) goes no further: the game does not see it. The
  // filter sees presses and releases; null takes none.
  using KeyFilter = std::function<bool(KeyCode key, bool down)>;
  void SetKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

 private:
  Vec2 PointToScreen(float x, float y) const;
  int FingerFor(std::int64_t touch, std::int64_t finger, bool create);

  Window& window_;
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
  int nextFinger_ = 0;
  bool textInput_ = false;
  KeyFilter keyFilter_;
};

}  // namespace engine
