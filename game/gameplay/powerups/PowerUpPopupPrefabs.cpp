/*
 * Builds two popups in code, the power-up purchase and the rush information, and registers their
 * builder functions under prefab names. Both builders follow one path: PopupPanel prepares the
 * root and returns the panel, small helpers hang pictures, labels and buttons on it, the buttons
 * are wired to the popup component, and the collected references are handed over last. The helpers
 * share one rule on input: pictures and labels let presses through, and buttons catch them.
 */
#include "game/gameplay/powerups/PowerUpPopupPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/powerups/BuyPowerUpPopup.h"
#include "game/gameplay/rush/CrownRushInfoPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
// Anchors are fractions of the parent, with y = 1 at its top edge. Items anchored here use
// negative y to move down, so -90 is 90 units below the top; items anchored at y = 0 use positive
// y to move up.
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr engine::Color kDarkText{0.29f, 0.25f, 0.38f, 1.0f};

// Pictures ignore presses unless asked otherwise, so a decoration lying over a button does not
// block it.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                       const std::string& sprite, bool raycastTarget = false) {
  auto* image = UiBuilder::Rect(name, parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetSprite(sprite);
  image->SetRaycastTarget(raycastTarget);
  return image;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                    const std::string& text, int fontSize, engine::Color color = kDarkText) {
  auto* label = UiBuilder::Rect(name, parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(color);
  // Text often lies on a button, as the price does; as a raycast target it would take the press
  // meant for the button beneath.
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* PressButton(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                            const std::string& sprite) {
  // The picture is made a raycast target because it is the button's touch area. Both components
  // sit on one object, so the sprite's rectangle is also the press area.
  return Picture(name, parent, anchor, position, size, sprite, true)->GetGameObject()->AddComponent<engine::Button>();
}

// The full-screen root with the fade's canvas group, and the panel in its middle.
RectTransform* PopupPanel(GameObject& root, Vec2 size) {
  root.SetLayer(UiBuilder::kUiLayer);
  root.GetRectTransform()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  root.AddComponent<engine::CanvasGroup>();
  return Picture("Background", root.GetRectTransform(), kCentre, {0, 0}, size, "PopupBackground")
      ->GetGameObject()
      ->GetRectTransform();
}

void BuildBuyPowerUpPopup(GameObject& root) {
  RectTransform* panel = PopupPanel(root, {880, 1000});
  // Added before the buttons are wired, because the click handlers below capture this pointer.
  auto* popup = root.AddComponent<BuyPowerUpPopup>();
  BuyPowerUpPopup::SceneReferences r;
  r._powerUpNameText = Label("Name", panel, kTop, {0, -90}, {760, 110}, "", 64);
  r._powerUpImage = Picture("Icon", panel, kTop, {0, -330}, {300, 300}, "");
  // Placed 150 to the right of and 110 below the icon's position, so the count moves out of place
  // if the icon is moved alone.
  r._powerUpCountText = Label("Count", panel, kTop, {150, -440}, {160, 90}, "", 60);
  r._powerUpDescriptionText = Label("Description", panel, kTop, {0, -600}, {760, 160}, "", 44);
  r._buyButton = PressButton("BuyButton", panel, {0.5f, 0.0f}, {0, 120}, {520, 150}, "ButtonGreen");
  // A child of the button, like the price label, so both follow it when it moves. The icon's
  // offset of -110 and the price's of 50 place them side by side.
  Picture("GoldIcon", r._buyButton->GetTransform(), kCentre, {-110, 0}, {90, 90}, "GoldIcon");
  r._powerUpPriceText =
      Label("Price", r._buyButton->GetTransform(), kCentre, {50, 0}, {260, 120}, "", 64, engine::Color(1, 1, 1, 1));
  r._closeButton = PressButton("CloseButton", panel, kTop, {400, -40}, {110, 110}, "CloseButton");
  // The popup is passed as the subscription's owner and captured as a raw pointer. It lives on the
  // root that also holds the buttons, so both belong to the same object tree.
  r._buyButton->OnClick().Subscribe(popup, [popup] { popup->OnBuyPowerUpButtonClicked(); });
  r._closeButton->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  // Handed over last: the wiring above still reads the buttons from r, and r must not be used
  // after the move.
  popup->SetSceneReferences(std::move(r));
}

void BuildCrownRushInfoPopup(GameObject& root) {
  RectTransform* panel = PopupPanel(root, {900, 1160});
  auto* popup = root.AddComponent<CrownRushInfoPopup>();
  CrownRushInfoPopup::SceneReferences r;
  Label("Title", panel, kTop, {0, -90}, {760, 110}, "UFO Rush", 64);
  Label("Description", panel, kTop, {0, -250}, {780, 180},
        "Win levels in a row: the UFO lifts 2, 4 or 8 sets of three off the board at the start.", 42);
  for (int tier = 0; tier < PowerUpPopupPrefabs::kCrownRushCheckImageCount; ++tier) {
    // Tiers 0, 1 and 2 land at x = -260, 0 and 260. The row is centred for three tiers; another
    // count needs a new starting offset.
    const float x = -260.0f + 260.0f * static_cast<float>(tier);
    Picture("Tier" + std::to_string(tier + 1), panel, kCentre, {x, 0}, {200, 200},
            "CrownRushTier" + std::to_string(tier + 1));
    // Added in tier order, so index 0 is the check mark of the first tier. Each mark is shifted by
    // 60 right and 60 down from its tier picture, and is created after it.
    r._crownRushCheckImages.emplace_back(
        Picture("Check" + std::to_string(tier + 1), panel, kCentre, {x + 60, -60}, {90, 90}, "CheckBadge")
            ->GetTransform());
  }
  r._playButton = PressButton("PlayButton", panel, {0.5f, 0.0f}, {0, 120}, {520, 150}, "ButtonGreen");
  Label("PlayText", r._playButton->GetTransform(), kCentre, {0, 0}, {480, 130}, "开始", 64, engine::Color(1, 1, 1, 1));
  r._closeButton = PressButton("CloseButton", panel, kTop, {410, -40}, {110, 110}, "CloseButton");
  r._playButton->OnClick().Subscribe(popup, [popup] { popup->OnPlayButtonClicked(); });
  r._closeButton->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  popup->SetSceneReferences(std::move(r));
}

}  // namespace

// Must run before either popup is requested by its name. The names come from the class constants,
// so callers should use those same constants rather than repeat the text.
void PowerUpPopupPrefabs::Register() {
  engine::Resources::RegisterPrefab(std::string(kBuyPowerUpPopup), BuildBuyPowerUpPopup, true);
  engine::Resources::RegisterPrefab(std::string(kCrownRushInfoPopup), BuildCrownRushInfoPopup, true);
}

}  // namespace orvane
