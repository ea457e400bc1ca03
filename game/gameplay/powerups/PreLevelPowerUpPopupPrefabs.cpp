/*
 * Builds the pre-level popup's object tree in code and connects it to its components. One builder
 * makes both variants; a flag adds the tier panel, makes the background taller and moves the cost
 * row down. The popup component is added before its children, because the boost buttons and the
 * click handlers need its pointer. References are gathered in a local record along the way and
 * handed over at the end, so a new widget has to be stored in the record before that last step.
 */
#include "game/gameplay/powerups/PreLevelPowerUpPopupPrefabs.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/powerups/PreLevelPowerUpItemUI.h"
#include "game/gameplay/powerups/PreLevelPowerUpPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Points on the parent, as fractions of its size. With kTop offsets count from the upper edge, so
// a negative y lies below it.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);

// Makes one boost slot and links it both ways: the item knows the popup, for the buy detour, and
// the button's click leads to the item. The lock, badge, mark and hand are all created here; which
// of them show is up to the item.
void BoostButton(PreLevelPowerUpPopup* popup, RectTransform* parent, const std::string& name, PowerUpTypes type,
                 Vec2 position) {
  engine::Button* button = UiBuilder::Button(name, parent, kCentre, position, {300, 300}, "BoostSlot");
  RectTransform* rt = button->GetGameObject()->GetRectTransform();
  auto* item = button->GetGameObject()->AddComponent<PreLevelPowerUpItemUI>();
  PreLevelPowerUpItemUI::SceneReferences r;
  r._powerUpType = type;
  r._preLevelPowerUpPopup = popup;
  r._button = button;
  r._powerUpIcon = UiBuilder::Image("Icon", rt, kCentre, {0, 10}, {210, 210}, "");
  r._lockImage = UiBuilder::Image("Lock", rt, kCentre, {0, 20}, {150, 150}, "LockBadge")->GetGameObject();
  r._requiredLevelText =
      UiBuilder::Label("RequiredLevel", rt, kCentre, {0, -105}, {280, 70}, "", 48, TextAnchor::MiddleCenter, kDarkText);
  GameObject* badge =
      UiBuilder::Image("AmountBadge", rt, kCentre, {105, 105}, {110, 110}, "CountBadge")->GetGameObject();
  r._amountBadge = badge;
  // A child of the badge, not of the slot, so hiding the badge hides the number with it.
  r._amountText = UiBuilder::Label("Amount", badge->GetTransform(), kCentre, {0, 0}, {110, 100}, "", 56);
  // Has the same place and size as the amount badge, so only one of the two can be shown at a
  // time.
  r._selectionMark = UiBuilder::Image("Selected", rt, kCentre, {105, 105}, {110, 110}, "CheckBadge")->GetGameObject();
  r._tutorialHand = UiBuilder::Image("TutorialHand", rt, kCentre, {70, -90}, {140, 140}, "HandIcon")
                        ->GetGameObject()
                        ->GetRectTransform();
  item->SetSceneReferences(std::move(r));
  button->OnClick().Subscribe(item, [item] { item->OnPowerUpButtonClicked(); });
}

void BuildPreLevelPopup(GameObject& root, bool withCrownRush) {
  root.SetLayer(UiBuilder::kUiLayer);
  // Anchors at opposite corners with no offset or extra size stretch the root over its whole
  // parent.
  root.GetRectTransform()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  root.AddComponent<engine::CanvasGroup>();
  auto* popup = root.AddComponent<PreLevelPowerUpPopup>();
  RectTransform* screen = root.GetRectTransform();
  const float height = withCrownRush ? 1240.0f : 1020.0f;
  UiBuilder::Image("Shadow", screen, kCentre, {0, -12}, {920, height}, "PopupShadow");
  RectTransform* panel = UiBuilder::Image("Background", screen, kCentre, {0, 0}, {920, height}, "PopupBackground")
                             ->GetGameObject()
                             ->GetRectTransform();

  // In the plain variant the tier fields of this record stay empty, and the popup takes the empty
  // panel reference as its sign to skip the tier display.
  PreLevelPowerUpPopup::SceneReferences r;
  engine::Image* header = UiBuilder::Image("Header", panel, kTop, {0, -80}, {820, 130}, "PopupHeader");
  r._titleText = UiBuilder::Label("Title", header->GetTransform(), kCentre, {0, 0}, {700, 120}, "", 64);
  r._closeButton = UiBuilder::Button("CloseButton", panel, kTop, {420, -50}, {110, 110}, "CloseButton");
  r._closeButton->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });

  UiBuilder::Label("BoostsTitle", panel, kTop, {0, -215}, {800, 70}, "选择道具", 48, TextAnchor::MiddleCenter,
                   kDarkText);
  // The slots are placed from the panel's centre, so half the height is added to keep them 420
  // below the top in both variants: 620 - 420 = 200 in the tall one, 510 - 420 = 90 in the plain
  // one.
  BoostButton(popup, panel, "MagnetItem", PowerUpTypes::Magnet, {-170, height / 2 - 420});
  BoostButton(popup, panel, "ExtraTimeItem", PowerUpTypes::ExtraTime, {170, height / 2 - 420});

  // Height of the cost row, measured from the panel's top. The tier panel is 180 tall and centred
  // at -700, so it covers -610 to -790 and would overlap a row at -650; the row then moves to
  // -870.
  float y = -650.0f;
  if (withCrownRush) {
    RectTransform* rush = UiBuilder::Image("CrownRush", panel, kTop, {0, -700}, {800, 180}, "InfoPanel")
                              ->GetGameObject()
                              ->GetRectTransform();
    r._crownRushParentTransform = rush;
    engine::Button* info = UiBuilder::Button("CrownRushInfo", rush, {0, 0.5f}, {90, 0}, {130, 130}, "CrownRushIcon");
    info->OnClick().Subscribe(popup, [popup] { popup->OnCrownRushInfoButtonClicked(); });
    UiBuilder::Image("FillBackground", rush, kCentre, {60, -30}, {440, 44}, "BarBackground");
    engine::Image* fill = UiBuilder::Image("Fill", rush, kCentre, {60, -30}, {440, 44}, "BarFill");
    // The filled type makes the fill amount decide how much of the bar is drawn: at tier 2 of 3,
    // about 293 of its 440 units.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    r._crownRushFillImage = fill;
    r._crownRushTierText =
        UiBuilder::Label("Tier", rush, kCentre, {60, 40}, {440, 70}, "", 48, TextAnchor::MiddleCenter, kDarkText);
    // The popup uses the tier number as the index into this list, so the images must be added in
    // order from 0, and tier 0 needs one as well. They lie on top of each other, and the popup
    // shows the one that matches.
    for (int tier = 0; tier <= 3; ++tier) {
      r._crownRushTierImages.emplace_back(UiBuilder::Image("Tier" + std::to_string(tier), rush, {1, 0.5f}, {-90, 0},
                                                           {130, 130}, "CrownRushTier" + std::to_string(tier))
                                              ->GetGameObject());
    }
    y = -870.0f;
  }

  RectTransform* cost = UiBuilder::Rect("LifeCost", panel, kTop, {0, y}, {400, 90});
  // The heart and the energy icon share one spot beside a common "-1"; ArrangeAppropriateUI shows
  // one of them.
  r._lifeParent = UiBuilder::Image("LifeCost", cost, kCentre, {-40, 0}, {80, 80}, "HeartIcon")->GetGameObject();
  r._energyParent = UiBuilder::Image("EnergyCost", cost, kCentre, {-40, 0}, {80, 80}, "EnergyIcon")->GetGameObject();
  UiBuilder::Label("CostText", cost, kCentre, {50, 0}, {120, 80}, "-1", 56, TextAnchor::MiddleLeft, kDarkText);

  engine::Button* play = UiBuilder::Button("PlayButton", panel, {0.5f, 0.0f}, {0, 110}, {560, 150}, "ButtonGreen");
  UiBuilder::Label("PlayText", play->GetTransform(), kCentre, {0, 0}, {520, 140}, "开始", 72);
  play->OnClick().Subscribe(popup, [popup] { popup->OnPlayButtonClicked(); });
  r._playButton = play;
  // The record is moved out here, so it must be complete and must not be read afterwards.
  popup->SetSceneReferences(std::move(r));
}

}  // namespace

// Both names lead to the same builder and differ only in the flag, so a change to the shared
// layout reaches both variants.
void PreLevelPowerUpPopupPrefabs::Register() {
  engine::Resources::RegisterPrefab(
      std::string(kPlain), [](GameObject& root) { BuildPreLevelPopup(root, false); }, true);
  engine::Resources::RegisterPrefab(
      std::string(kCrownRush), [](GameObject& root) { BuildPreLevelPopup(root, true); }, true);
}

}  // namespace orvane
