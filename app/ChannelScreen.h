#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
class Window;
}  // namespace engine

union SDL_Event;

namespace orvane_app {

// What a phone's distribution channel puts on the screen, drawn in the desktop window over the
// game: a video ad as a full-screen panel with its remaining seconds (and a close button when the
// simulated outcome lets the player close it), the banner as a strip of the banner's height at the
// bottom edge, and the payment dialog with the product, its price and "Pay" / "Cancel", whose
// answer is the order's outcome. The panels follow the simulated channel services every frame;
// with other services in place nothing is drawn.
//
// The panels are the channel's, not the game's: while a video or the dialog is up no click or
// touch reaches the game, and a tap on the banner stays on the banner. They are kept out of the
// game's input by an SDL event filter, which presses the panels' own buttons itself.
//
// Open creates the screen on a canvas above every other and makes the simulated payment service
// ask the player (orders scripted by a test still decide without the dialog). It lives until the
// engine ends; a second Open gives the same screen. Only the desktop front end and the window
// tests open it, so a headless run draws nothing.
class ChannelScreen : public engine::Component {
 public:
  static ChannelScreen* Open(engine::Window& window);

  void LateUpdate() override;
  void OnDestroy() override;

  // Named parts, for tests: the panels as they are laid out now.
  engine::RectTransform* VideoPanel() const;
  engine::RectTransform* VideoCloseButton() const;
  engine::Text* VideoCountdownText() const;
  engine::RectTransform* BannerStrip() const;
  engine::RectTransform* PaymentDialog() const;
  engine::RectTransform* PayButton() const;
  engine::RectTransform* CancelButton() const;
  engine::Text* PaymentProductText() const;
  engine::Text* PaymentPriceText() const;

  // The canvas's draw order: above the popups and every other canvas of the game.
  static constexpr int kCanvasOrder = 30000;

 private:
  struct Parts {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> video;
    engine::Ref<engine::Text> videoTitle;
    engine::Ref<engine::Text> videoCountdown;
    engine::Ref<engine::RectTransform> videoClose;
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::RectTransform> payment;
    engine::Ref<engine::Text> product;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::RectTransform> pay;
    engine::Ref<engine::RectTransform> cancel;
  };

  void Build();
  void Refresh();
  // Whether the game may have the event; presses the panels' buttons on a release over them.
  bool LetThrough(const SDL_Event& event);
  std::optional<engine::Vec2> ScreenPointOf(const SDL_Event& event) const;
  friend int FilterChannelScreenEvent(void* userdata, SDL_Event* event);

  Parts _parts;
  engine::Window* _window = nullptr;
  std::string _videoPlacement;  // the placement the video panel shows
};

}  // namespace orvane_app
