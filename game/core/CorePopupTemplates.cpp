/*
 * Builds the three generic popups in code instead of loading them from assets. Register ties each
 * name to a builder function, and a builder receives the root object to fill. Each one lays out
 * the shared panel with SmallPanel, adds its texts and buttons, puts the popup component on the
 * root and connects the buttons to that component's handlers.
 */
#include "game/core/CorePopupTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/core/NoConnectionPopup.h"
#include "game/core/NoGoldWarningPopup.h"
#include "game/core/UiBuilder.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;

const engine::Color kDarkText = engine::Color::FromBytes(58, 76, 130, 255);

// The panel every small popup stands on, with its heading.
RectTransform* SmallPanel(GameObject& root, const std::string& heading, engine::Text** headingText) {
  UiBuilder::PopupRoot(root);
  // Half of this size is 440 by 310, the bounds for the offsets used in the builders: {390, 270}
  // puts a close button in the upper right corner, and {0, -200} puts a main button near the lower
  // edge.
  RectTransform* panel =
      UiBuilder::Image("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {880, 620}, "PopupBackground")
          ->GetGameObject()
          ->GetRectTransform();
  UiBuilder::Image("Header", panel, {0.5f, 0.5f}, {0, 250}, {760, 130}, "PopupHeader");
  engine::Text* text = UiBuilder::Label("HeaderText", panel, {0.5f, 0.5f}, {0, 250}, {720, 110}, heading, 56);
  // The out parameter is optional: a popup that changes its heading later asks for the label, the
  // others pass null.
  if (headingText != nullptr) *headingText = text;
  return panel;
}

void BuildMessagePopup(GameObject& root) {
  RectTransform* panel = SmallPanel(root, "", nullptr);
  // Left empty here; the popup gets the label through its scene references to fill in the message.
  engine::Text* message = UiBuilder::Label("MessageText", panel, {0.5f, 0.5f}, {0, 40}, {760, 240}, "", 52,
                                           engine::TextAnchor::MiddleCenter, kDarkText);
  engine::Button* close = UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {390, 270}, {110, 110}, "CloseButton");
  // The component must exist before the buttons are connected, since each subscription binds to
  // this instance.
  auto* popup = root.AddComponent<MessagePopup>();
  popup->SetSceneReferences({._messageText = message});
  close->OnClick().Subscribe(popup, &MessagePopup::OnCloseButtonClicked);
  // Shares its handler with the close button, so both ways out of the popup behave alike.
  UiBuilder::Button("OkButton", panel, {0.5f, 0.5f}, {0, -200}, {360, 130}, "ButtonGreen", "OK")
      ->OnClick()
      .Subscribe(popup, &MessagePopup::OnCloseButtonClicked);
}

void BuildNoConnectionPopup(GameObject& root) {
  // Filled by SmallPanel and passed on below, because this popup's heading starts blank and is the
  // component's to set.
  engine::Text* header = nullptr;
  RectTransform* panel = SmallPanel(root, "", &header);
  UiBuilder::Label("Description", panel, {0.5f, 0.5f}, {0, 40}, {760, 200},
                   "Please check your connection and try again.", 44, engine::TextAnchor::MiddleCenter, kDarkText);
  auto* popup = root.AddComponent<NoConnectionPopup>();
  popup->SetSceneReferences({._headerText = header});
  UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {390, 270}, {110, 110}, "CloseButton")
      ->OnClick()
      .Subscribe(popup, &NoConnectionPopup::OnCloseButtonClicked);
}

// All texts are fixed, so the component needs no scene references, only its two click handlers.
void BuildNoGoldWarningPopup(GameObject& root) {
  RectTransform* panel = SmallPanel(root, "Not enough gold", nullptr);
  UiBuilder::Image("GoldIcon", panel, {0.5f, 0.5f}, {0, 60}, {150, 150}, "GoldIcon");
  UiBuilder::Label("Description", panel, {0.5f, 0.5f}, {0, -60}, {760, 90}, "Get more gold in the store.", 44,
                   engine::TextAnchor::MiddleCenter, kDarkText);
  auto* popup = root.AddComponent<NoGoldWarningPopup>();
  UiBuilder::Button("CloseButton", panel, {0.5f, 0.5f}, {390, 270}, {110, 110}, "CloseButton")
      ->OnClick()
      .Subscribe(popup, &NoGoldWarningPopup::OnCloseButtonClicked);
  // The only main button here with a handler different from the close button's.
  UiBuilder::Button("StoreButton", panel, {0.5f, 0.5f}, {0, -200}, {360, 130}, "ButtonGreen", "Store")
      ->OnClick()
      .Subscribe(popup, &NoGoldWarningPopup::OnStoreButtonClicked);
}

}  // namespace

// These names must stay the ones RegisterCoreContent gives to the popup controller, which is why
// both sides use the same constants.
void CorePopupTemplates::Register() {
  engine::Resources::RegisterPrefab(kMessagePopup, BuildMessagePopup, true);
  engine::Resources::RegisterPrefab(kNoConnectionPopup, BuildNoConnectionPopup, true);
  engine::Resources::RegisterPrefab(kNoGoldWarningPopup, BuildNoGoldWarningPopup, true);
}

}  // namespace orvane
