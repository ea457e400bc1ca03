/*
 * Keeps one lasting overlay that copies shared text to the system clipboard and shows it in a
 * strip. Open builds the overlay once and hooks it to the simulated share service, whose callback
 * fills the strip and starts a countdown that Update runs down. The reference gOpen makes repeated
 * calls to Open return the same screen, and OnDestroy uses it to decide whether to unhook the
 * service.
 */
#include "app/ShareScreen.h"

#include <SDL.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "platform/device/SimulatedShareExtension.h"

namespace orvane_app {
namespace {

engine::Ref<ShareScreen> gOpen;

}  // namespace

ShareScreen* ShareScreen::Open() {
  if (ShareScreen* open = gOpen.Get()) return open;
  engine::GameObject* go = engine::GameObject::CreateUI("ShareScreen");
  engine::DontDestroyOnLoad(go);
  auto* screen = go->AddComponent<ShareScreen>();
  engine::Canvas* canvas = orvane::UiBuilder::Canvas("ShareCanvas", go->GetTransform(), kCanvasOrder);
  engine::Image* strip = orvane::UiBuilder::Image("ShareStrip", canvas->GetTransform(), {0.5f, 1.0f}, {0, -160},
                                                  {1000, 220}, "", engine::Color(0.1f, 0.1f, 0.14f, 0.92f));
  // The strip lies over the game and must not take clicks meant for what is below it.
  strip->SetRaycastTarget(false);
  screen->_strip = strip->GetGameObject();
  screen->_text = orvane::UiBuilder::Label("Text", strip->GetTransform(), {0.5f, 0.5f}, {0, 0}, {960, 200}, "", 36);
  strip->GetGameObject()->SetActive(false);
  if (auto* share = platform::SimulatedShareExtension::Current()) {
    // The callback holds a Ref instead of a bare pointer, so a share that arrives after the screen
    // is gone finds null and does nothing.
    engine::Ref<ShareScreen> self(screen);
    share->OnShared = [self](const platform::SharedText& shared) {
      if (ShareScreen* s = self.Get()) s->OnShared(shared);
    };
  }
  gOpen = screen;
  return screen;
}

void ShareScreen::OnShared(const platform::SharedText& shared) {
  SDL_SetClipboardText(shared.text.c_str());
  if (engine::Text* text = _text.Get())
    text->SetText(shared.chooserTitle + ": copied to the clipboard\n" + shared.text);
  if (engine::GameObject* strip = _strip.Get()) strip->SetActive(true);
  // A new share restarts the countdown instead of adding to it: with 1 second left, the strip
  // stays for 3 more, not 4.
  _remaining = kShownSeconds;
}

void ShareScreen::Update() {
  if (_remaining <= 0.0f) return;
  // Unscaled time lets the strip run out even while the game is paused at time scale 0.
  _remaining -= engine::Time::UnscaledDeltaTime();
  if (_remaining <= 0.0f) {
    if (engine::GameObject* strip = _strip.Get()) strip->SetActive(false);
  }
}

void ShareScreen::OnDestroy() {
  // Only the registered screen may unhook the service; another instance being destroyed leaves the
  // callback in place.
  if (gOpen.Get() == this) {
    if (auto* share = platform::SimulatedShareExtension::Current()) share->OnShared = nullptr;
    gOpen = nullptr;
  }
}

engine::GameObject* ShareScreen::Strip() const { return _strip.Get(); }
engine::Text* ShareScreen::StripText() const { return _text.Get(); }

}  // namespace orvane_app
