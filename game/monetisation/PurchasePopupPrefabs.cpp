/*
 * Builds the widget trees of the two purchase popups in code and registers the builders as
 * prefabs. Register hands both builders to the resource system, which calls them with a root
 * object to fill. A builder prepares the root, adds the popup component, lays the shared frame and
 * its widgets under it, and hands the widget references to the component last, once they exist.
 */
#include "game/monetisation/PurchasePopupPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/monetisation/PurchaseResponsePopup.h"
#include "game/monetisation/PurchaseValidatingPopup.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
const engine::Color kDarkText = engine::Color::FromBytes(74, 63, 96);

// A small frame at twice its size under a half-scale holder, as the other popups are laid out.
RectTransform* SmallFrame(GameObject& root) {
  RectTransform* content = UiBuilder::Rect("Content", root.GetRectTransform(), kCentre, {0, 0}, {0, 0});
  // Sizes and offsets below this holder are in doubled units: the 1400 by 900 frame covers 700 by
  // 450 in the root's units.
  content->SetLocalScale(engine::Vec3(0.5f));
  UiBuilder::Image("Shadow", content, kCentre, {0, -18}, {1400, 900}, "PopupShadow");
  // Callers parent their widgets to the background, so these inherit the half scale.
  return UiBuilder::Image("Background", content, kCentre, {0, 0}, {1400, 900}, "PopupBackground")
      ->GetGameObject()
      ->GetRectTransform();
}

void BuildPurchaseValidatingPopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<PurchaseValidatingPopup>();
  RectTransform* bg = SmallFrame(root);
  UiBuilder::Image("Preloader", bg, kCentre, {0, 120}, {260, 260}, "Preloader")->SetRaycastTarget(false);
  PurchaseValidatingPopup::SceneReferences r;
  r.ProcessingText = UiBuilder::Label("ProcessingText", bg, kCentre, {0, -200}, {1200, 160}, "Processing", 96,
                                      engine::TextAnchor::MiddleCenter, kDarkText);
  popup->SetSceneReferences(std::move(r));
}

void BuildPurchaseResponsePopup(GameObject& root) {
  UiBuilder::PopupRoot(root);
  auto* popup = root.AddComponent<PurchaseResponsePopup>();
  RectTransform* bg = SmallFrame(root);
  PurchaseResponsePopup::SceneReferences r;
  // PurchaseResponsePopup::InitializeVariables gives this picture and the text below their content
  // when the popup is arranged.
  r.PurchaseResponseImage = UiBuilder::Image("PurchaseResponseImage", bg, kCentre, {0, 140}, {300, 300}, "");
  r.PurchaseResponseText = UiBuilder::Label("PurchaseResponseText", bg, kCentre, {0, -120}, {1200, 160}, "", 110,
                                            engine::TextAnchor::MiddleCenter, kDarkText);
  // Measured from the top centre of the frame: 630 to the right, where half the frame's width is
  // 700, and 70 below the top edge.
  engine::Button* close = UiBuilder::Button("CloseButton", bg, kTop, {630, -70}, {170, 170}, "CloseButton");
  close->OnClick().Subscribe(popup, [popup] { popup->OnCloseButtonClicked(); });
  popup->SetSceneReferences(std::move(r));
}

}  // namespace

void PurchasePopupPrefabs::Register() {
  engine::Resources::RegisterPrefab(std::string(kPurchaseValidatingPopup), BuildPurchaseValidatingPopup, true);
  engine::Resources::RegisterPrefab(std::string(kPurchaseResponsePopup), BuildPurchaseResponsePopup, true);
}

}  // namespace orvane
