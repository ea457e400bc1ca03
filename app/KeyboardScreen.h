#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace orvane_app {

// What a phone's on-screen keyboard would show, in the desktop window: while the game has the
// simulated keyboard open, the window's text input types into it and a strip at the bottom shows
// the line as typed. Return closes it with Done, Escape with Cancel (the window hands Escape to
// `TakeKey` first, so the game does not also take it as the back key), Backspace takes the last
// character off. It follows the simulated keyboard; with another one in place nothing is drawn.
// Only the desktop front end and the window tests open it.
class KeyboardScreen : public engine::Component {
 public:
  static KeyboardScreen* Open();

  // The window's key filter: takes Escape while the keyboard is open and cancels it on the press.
  static bool TakeKey(engine::KeyCode key, bool down);

  void Update() override;
  void OnDestroy() override;

  // The strip and its line, for tests.
  engine::GameObject* Strip() const;
  engine::Text* Line() const;

  // Above the channel's panels and the share strip.
  static constexpr int kCanvasOrder = 30200;

 private:
  engine::Ref<engine::GameObject> _strip;
  engine::Ref<engine::Text> _line;
  bool _textInput = false;
};

}  // namespace orvane_app
