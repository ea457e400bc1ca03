/*
 * Feeds the desktop window's text input into the simulated on-screen keyboard and draws the typed
 * line in a strip. Open builds the one screen, with its strip hidden, and Update then polls the
 * keyboard each frame, passing on input and showing the strip while a session is open. The typed
 * text belongs to the session, and the screen only displays it. Escape takes a separate path
 * through TakeKey, which acts on the keyboard directly and needs no screen.
 */
#include "app/KeyboardScreen.h"

#include <SDL.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "platform/keyboard/SimulatedOnScreenKeyboard.h"

namespace orvane_app {
namespace {

engine::Ref<KeyboardScreen> gOpen;

}  // namespace

// Returns the existing screen if there is one, so repeated calls do not stack strips. The object
// is kept across scene loads, since the game changes scenes while the screen must stay.
KeyboardScreen* KeyboardScreen::Open() {
  if (KeyboardScreen* open = gOpen.Get()) return open;
  engine::GameObject* go = engine::GameObject::CreateUI("KeyboardScreen");
  engine::DontDestroyOnLoad(go);
  auto* screen = go->AddComponent<KeyboardScreen>();
  engine::Canvas* canvas = orvane::UiBuilder::Canvas("KeyboardCanvas", go->GetTransform(), kCanvasOrder);
  engine::Image* strip = orvane::UiBuilder::Image("KeyboardStrip", canvas->GetTransform(), {0.5f, 0.0f}, {0, 260},
                                                  {1040, 150}, "", engine::Color(0.08f, 0.08f, 0.1f, 0.94f));
  strip->SetRaycastTarget(false);
  screen->_strip = strip->GetGameObject();
  orvane::UiBuilder::Label("Hint", strip->GetTransform(), {0.5f, 1.0f}, {0, -22}, {1000, 36},
                           "Keyboard: Return sends, Escape cancels", 26, engine::TextAnchor::MiddleLeft,
                           engine::Color(0.7f, 0.75f, 0.85f, 1));
  engine::Text* line = orvane::UiBuilder::Label("Line", strip->GetTransform(), {0.5f, 0.5f}, {0, -15}, {1000, 80}, "",
                                                44, engine::TextAnchor::MiddleLeft);
  // What the player types shows as typed.
  line->SetRichText(false);
  screen->_line = line;
  // Hidden until Update finds an open session.
  strip->GetGameObject()->SetActive(false);
  gOpen = screen;
  return screen;
}

void KeyboardScreen::Update() {
  platform::SimulatedOnScreenKeyboard* keyboard = platform::SimulatedOnScreenKeyboard::Current();
  platform::KeyboardSession* session = keyboard != nullptr ? keyboard->OpenSession() : nullptr;
  if (session != nullptr) {
    // `_textInput` marks that a session was already open in the last frame, so SDL is asked for
    // text input once per session and not each frame.
    if (!_textInput) SDL_StartTextInput();
    _textInput = true;
    // Text comes before Return, so characters typed in the same frame are in the line when Done
    // closes it.
    keyboard->Type(engine::Input::InputString());
    if (engine::Input::GetKeyDown(engine::KeyCode::Backspace)) keyboard->Backspace();
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) keyboard->Done();
  }
  // Asked for again because Done may just have closed the session; the earlier pointer must not be
  // used past this point.
  session = keyboard != nullptr ? keyboard->OpenSession() : nullptr;
  if (engine::GameObject* strip = _strip.Get()) strip->SetActive(session != nullptr);
  if (session == nullptr) {
    _textInput = false;
    return;
  }
  // The bar is a cursor for display only: "abc" shows as "abc|" while the session's text stays
  // "abc".
  if (engine::Text* line = _line.Get()) line->SetText(session->Text() + "|");
}

// Returns true when the key is used up here. While a session is open a release of Escape is taken
// as well, but only the press cancels.
bool KeyboardScreen::TakeKey(engine::KeyCode key, bool down) {
  if (key != engine::KeyCode::Escape) return false;
  platform::SimulatedOnScreenKeyboard* keyboard = platform::SimulatedOnScreenKeyboard::Current();
  if (keyboard == nullptr || keyboard->OpenSession() == nullptr) return false;
  // Escape cancels the typing and goes no further, so it is not also the game's back key.
  if (down) keyboard->Cancel();
  return true;
}

void KeyboardScreen::OnDestroy() {
  // Clears the reference only if it names this screen, so destroying another instance does not
  // forget the open one.
  if (gOpen.Get() == this) gOpen = nullptr;
}

engine::GameObject* KeyboardScreen::Strip() const { return _strip.Get(); }
engine::Text* KeyboardScreen::Line() const { return _line.Get(); }

}  // namespace orvane_app
