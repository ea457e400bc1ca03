/*
 * Draws the simulated channel's video, banner and payment dialog over the game and keeps pointer
 * input away from the game while they are up. Open builds the panels once, hidden, and installs an
 * SDL event filter. After that, Refresh copies the state of the ad and payment services into the
 * panels every frame. The filter turns mouse and touch events into screen points, presses the
 * panels' buttons on a release, and tells the service the answer. The services own the state, so a
 * press changes the service first and the panels follow through Refresh.
 */
#include "app/ChannelScreen.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/UiBuilder.h"
#include "game/monetisation/PurchaseController.h"
#include "platform/channel/SimulatedChannelAdService.h"
#include "platform/channel/SimulatedChannelPaymentService.h"

namespace orvane_app {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using orvane::UiBuilder;

constexpr Vec2 kCentre{0.5f, 0.5f};
const Color kVideoBackground{0.04f, 0.04f, 0.08f, 0.97f};
const Color kDialogDim{0.0f, 0.0f, 0.0f, 0.6f};
const Color kDialogPanel{0.96f, 0.96f, 0.98f, 1.0f};
const Color kDialogText{0.1f, 0.1f, 0.15f, 1.0f};
const Color kPayColour{0.13f, 0.66f, 0.33f, 1.0f};
const Color kCancelColour{0.55f, 0.56f, 0.6f, 1.0f};
const Color kCloseColour{0.3f, 0.3f, 0.35f, 0.95f};
const Color kBannerColour{0.93f, 0.93f, 0.9f, 1.0f};
// A phone banner's 50 units, which the menu's tab bar and the level's bottom panel stay above.
constexpr float kBannerHeight = 50.0f;

// The open screen; reads as null once the engine has destroyed it.
engine::Ref<ChannelScreen> gOpen;

// A plain coloured rectangle with a caption, pressed by the screen's own filter.
RectTransform* PlainButton(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
                           const Color& colour, const std::string& caption) {
  engine::Image* image = UiBuilder::Image(name, parent, kCentre, position, size, "", colour);
  RectTransform* rect = image->GetGameObject()->GetRectTransform();
  UiBuilder::Label("Caption", rect, kCentre, {0, 0}, size, caption, 52);
  return rect;
}

// Active in the hierarchy is required, so a button inside a hidden panel cannot be hit even though
// its own flag is still on. A null rect contains nothing.
bool Contains(RectTransform* rect, Vec2 point) {
  return rect != nullptr && rect->GetGameObject()->ActiveInHierarchy() &&
         engine::RectLayout::GetWorldRect(rect).Contains(point);
}

// Reads the panel's own flag, the same one Show sets, and counts a destroyed panel as hidden.
bool IsShown(const engine::Ref<RectTransform>& rect) {
  const RectTransform* r = rect.Get();
  return r != nullptr && r->GetGameObject()->ActiveSelf();
}

void Show(const engine::Ref<RectTransform>& rect, bool shown) {
  if (RectTransform* r = rect.Get()) r->GetGameObject()->SetActive(shown);
}

// The product of the order the game waits for, as the store names it, and its price.
std::pair<std::string, std::string> ProductOf(std::int32_t payCode) {
  // The name and price are known only while the purchase controller waits for this very pay code
  // and finds the product. Otherwise the dialog still opens, with the code as the name and no
  // price: code 7 reads "#7".
  orvane::ControllerManager* registry = orvane::ControllerManager::Instance();
  const orvane::PurchaseController* purchases = registry != nullptr ? registry->PurchaseController.Get() : nullptr;
  if (purchases != nullptr && purchases->IsAwaitingPayResult(payCode)) {
    if (const orvane::StoreProduct* product = purchases->FindStoreProduct(purchases->PurchaseResponse.productType)) {
      return {product->ProductName, purchases->GetProductPriceString(product->GetAppropriateProductId())};
    }
  }
  return {"#" + std::to_string(payCode), ""};
}

}  // namespace

// The SDL event filter of the open screen (SDL_SetEventFilter): 0 drops the event.
int SDLCALL FilterChannelScreenEvent(void* userdata, SDL_Event* event);

// While a screen is open the window argument is ignored and the existing screen is returned, still
// tied to the window it was opened with.
ChannelScreen* ChannelScreen::Open(engine::Window& window) {
  if (ChannelScreen* open = gOpen.Get()) return open;
  engine::GameObject* go = engine::GameObject::CreateUI("ChannelScreen");
  engine::DontDestroyOnLoad(go);
  auto* screen = go->AddComponent<ChannelScreen>();
  // The window must be set before the filter is installed, because mouse positions are scaled by
  // its size.
  screen->_window = &window;
  screen->Build();
  if (auto* payment = platform::SimulatedChannelPaymentService::Current()) payment->SetAsksThePlayer(true);
  // Must come before the first event arrives, since the filter lets everything through unless its
  // screen is the one in gOpen.
  gOpen = screen;
  SDL_SetEventFilter(&FilterChannelScreenEvent, screen);
  // Fills the panels at once, so anything already showing is up before the first LateUpdate.
  screen->Refresh();
  return screen;
}

// SDL keeps a raw pointer to this component, so the filter has to go with it. The check against
// gOpen keeps a component that is not the open screen from removing the open screen's filter.
void ChannelScreen::OnDestroy() {
  if (gOpen.Get() == this) {
    SDL_SetEventFilter(nullptr, nullptr);
    gOpen = nullptr;
  }
}

// Siblings created later are drawn on top, so the order of the three blocks sets what covers what.
// LetThrough tests the panels from the top down and has to match this order. Every panel starts
// hidden, and Refresh decides when it appears.
void ChannelScreen::Build() {
  engine::Canvas* canvas = UiBuilder::Canvas("ChannelCanvas", GetTransform(), kCanvasOrder);
  _parts.canvas = canvas;
  engine::Transform* root = canvas->GetTransform();

  // Drawn in this order: the banner under a video, both under the payment dialog.
  // The banner: a strip along the bottom edge, as tall as the room the screens leave for it.
  RectTransform* banner = UiBuilder::Rect("BannerStrip", root, {0.5f, 0.0f}, {0, 0}, {0, kBannerHeight});
  // The anchors sit at the two bottom corners, so the width of 0 given above means no difference
  // from the parent's width, and the strip follows the width of the screen. The pivot at the
  // bottom makes it grow upwards from the edge.
  banner->SetAnchorMin({0.0f, 0.0f});
  banner->SetAnchorMax({1.0f, 0.0f});
  banner->SetPivot({0.5f, 0.0f});
  banner->GetGameObject()->AddComponent<engine::Image>()->SetColor(kBannerColour);
  UiBuilder::Label("Caption", banner, kCentre, {0, 0}, {900, kBannerHeight}, "广告", 36,
                   engine::TextAnchor::MiddleCenter, kDialogText);
  _parts.banner = banner;
  banner->GetGameObject()->SetActive(false);

  // The video: the whole screen.
  RectTransform* video = UiBuilder::Stretched("VideoPanel", root);
  video->GetGameObject()->AddComponent<engine::Image>()->SetColor(kVideoBackground);
  _parts.video = video;
  _parts.videoTitle = UiBuilder::Label("Title", video, kCentre, {0, 220}, {900, 120}, "", 72);
  _parts.videoCountdown = UiBuilder::Label("Countdown", video, kCentre, {0, 40}, {900, 200}, "", 150);
  UiBuilder::Label("Note", video, kCentre, {0, -120}, {900, 80}, "广告播放中", 48);
  _parts.videoClose = PlainButton("CloseButton", video, {0, -380}, {360, 130}, kCloseColour, "关闭");
  video->GetGameObject()->SetActive(false);

  // The payment dialog: a dimmed screen with the channel's panel in the middle.
  RectTransform* payment = UiBuilder::Stretched("PaymentDialog", root);
  payment->GetGameObject()->AddComponent<engine::Image>()->SetColor(kDialogDim);
  _parts.payment = payment;
  RectTransform* panel = UiBuilder::Image("Panel", payment, kCentre, {0, 0}, {880, 640}, "", kDialogPanel)
                             ->GetGameObject()
                             ->GetRectTransform();
  UiBuilder::Label("Title", panel, kCentre, {0, 230}, {800, 90}, "支付", 60, engine::TextAnchor::MiddleCenter,
                   kDialogText);
  _parts.product = UiBuilder::Label("Product", panel, kCentre, {0, 110}, {800, 90}, "", 54,
                                    engine::TextAnchor::MiddleCenter, kDialogText);
  _parts.price = UiBuilder::Label("Price", panel, kCentre, {0, 10}, {800, 90}, "", 64, engine::TextAnchor::MiddleCenter,
                                  kDialogText);
  // The two buttons are 400 units apart and 340 wide, which leaves 60 units between them, so one
  // point cannot hit both.
  _parts.pay = PlainButton("PayButton", panel, {-200, -200}, {340, 140}, kPayColour, "Pay");
  _parts.cancel = PlainButton("CancelButton", panel, {200, -200}, {340, 140}, kCancelColour, "Cancel");
  payment->GetGameObject()->SetActive(false);
}

void ChannelScreen::LateUpdate() { Refresh(); }

// Rebuilds what is shown from the services alone, so it can be called at any time and any number
// of times. LateUpdate calls it each frame, and LetThrough calls it right after a press.
void ChannelScreen::Refresh() {
  // The video: the oldest display that ends by itself.
  bool video = false;
  bool banner = false;
  if (auto* ads = platform::SimulatedChannelAdService::Current()) {
    for (const auto& showing : ads->Showings()) {
      // Only the first showing with a remaining time fills the video panel; later ones wait until
      // it is gone. A showing without a remaining time is never treated as a video.
      if (showing.remainingMs && !video) {
        video = true;
        _videoPlacement = showing.placement;
        // Rounded up, so the countdown reads 30 at 29500 ms and still 1 at the last millisecond.
        const auto seconds = static_cast<long long>(std::ceil(static_cast<double>(*showing.remainingMs) / 1000.0));
        if (engine::Text* t = _parts.videoTitle.Get()) t->SetText(showing.reportsResult ? "视频广告" : "插屏广告");
        if (engine::Text* t = _parts.videoCountdown.Get()) t->SetText(std::to_string(seconds) + " 秒");
        // A video that will not reward can be closed; a rewarded one plays to its end.
        const bool closable = !showing.reportsResult || showing.result != platform::ChannelAdResult::Success;
        Show(_parts.videoClose, closable);
      }
      // Tested apart from the video, so a banner can be up at the same time and is then covered by
      // the video.
      if (showing.placement == platform::SimulatedChannelAdService::kBannerPlacement) banner = true;
    }
  }
  // Outside the service check on purpose: with no ad service both flags are still false and the
  // panels are hidden.
  Show(_parts.video, video);
  // Without a video there is no placement to close, and LetThrough relies on the empty name to
  // know that.
  if (!video) _videoPlacement.clear();

  Show(_parts.banner, banner);

  std::optional<std::int32_t> asked;
  if (auto* payment = platform::SimulatedChannelPaymentService::Current()) asked = payment->PayCodeAskedOfThePlayer();
  if (asked) {
    const auto [name, price] = ProductOf(*asked);
    if (engine::Text* t = _parts.product.Get()) t->SetText(name);
    if (engine::Text* t = _parts.price.Get()) t->SetText(price);
  }
  // The texts keep their last order while the dialog is hidden; they are written again whenever an
  // order is being asked about.
  Show(_parts.payment, asked.has_value());
}

// Converts an SDL pointer position into screen pixels with y counted from the bottom, as the
// layout rects are. No value means the event has no position here, and LetThrough then passes it
// on to the game.
std::optional<Vec2> ChannelScreen::ScreenPointOf(const SDL_Event& e) const {
  const float sw = static_cast<float>(engine::Screen::Width());
  const float sh = static_cast<float>(engine::Screen::Height());
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (_window == nullptr) return std::nullopt;
      // At least 1, so a window of size zero does not cause a division by zero.
      const float pw = static_cast<float>(std::max(1, _window->PointWidth()));
      const float ph = static_cast<float>(std::max(1, _window->PointHeight()));
      const float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
      const float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
      // Window points are scaled to screen pixels and y is turned over. On a 1080 x 1920 screen in
      // a window of 540 x 960 points, a click at (135, 240) becomes (270, 1440).
      return Vec2{x * sw / pw, sh - y * sh / ph};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    // SDL gives touch positions as fractions of the window from 0 to 1, so they need only the
    // screen size.
    case SDL_FINGERMOTION: return Vec2{e.tfinger.x * sw, sh - e.tfinger.y * sh};
    default: return std::nullopt;
  }
}

// Checks the payment dialog first, then the video, then the banner, which is from the topmost
// panel down. The dialog and the video swallow every pointer event, on a button or not. Other
// events, such as keys, always pass.
bool ChannelScreen::LetThrough(const SDL_Event& e) {
  const std::optional<Vec2> point = ScreenPointOf(e);
  if (!point) return true;  // not a pointer event
  const bool release = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP;
  if (IsShown(_parts.payment)) {
    if (release) {
      const bool pay = Contains(_parts.pay.Get(), *point);
      // A release on either button answers the order, with true for Pay and false for Cancel. A
      // release elsewhere on the dialog is dropped and the order keeps waiting.
      if (pay || Contains(_parts.cancel.Get(), *point)) {
        if (auto* payment = platform::SimulatedChannelPaymentService::Current()) payment->AnswerThePlayer(pay);
        // Updates the panels now instead of at the next LateUpdate, so a second event in the same
        // frame meets the new state.
        Refresh();
      }
    }
    return false;
  }
  if (IsShown(_parts.video)) {
    // A close button hidden by Refresh fails Contains, so a rewarded video that will succeed
    // cannot be cut short by a tap here.
    if (release && Contains(_parts.videoClose.Get(), *point) && !_videoPlacement.empty()) {
      if (auto* ads = platform::SimulatedChannelAdService::Current()) ads->Close(_videoPlacement);
      Refresh();
    }
    return false;
  }
  // A hidden or destroyed banner contains no point, so the event then goes to the game.
  return !Contains(_parts.banner.Get(), *point);
}

int SDLCALL FilterChannelScreenEvent(void* userdata, SDL_Event* event) {
  auto* screen = static_cast<ChannelScreen*>(userdata);
  // The pointer is compared with the open screen before it is used, so one left over from a
  // destroyed screen is never followed. Returning 1 keeps the event.
  if (screen == nullptr || screen != gOpen.Get() || event == nullptr) return 1;
  return screen->LetThrough(*event) ? 1 : 0;
}

// The accessors below return null once the part they name has been destroyed.
RectTransform* ChannelScreen::VideoPanel() const { return _parts.video.Get(); }
RectTransform* ChannelScreen::VideoCloseButton() const { return _parts.videoClose.Get(); }
engine::Text* ChannelScreen::VideoCountdownText() const { return _parts.videoCountdown.Get(); }
RectTransform* ChannelScreen::BannerStrip() const { return _parts.banner.Get(); }
RectTransform* ChannelScreen::PaymentDialog() const { return _parts.payment.Get(); }
RectTransform* ChannelScreen::PayButton() const { return _parts.pay.Get(); }
RectTransform* ChannelScreen::CancelButton() const { return _parts.cancel.Get(); }
engine::Text* ChannelScreen::PaymentProductText() const { return _parts.product.Get(); }
engine::Text* ChannelScreen::PaymentPriceText() const { return _parts.price.Get(); }

}  // namespace orvane_app
