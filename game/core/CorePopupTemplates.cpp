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
  RectTransform* panel =
      UiBuilder::Picture("Panel", root.GetTransform(), "PopupBackground", {0, 0}, {880, 620})->GetGameObject()->GetRectTransform();
  UiBuilder::Picture("Header", panel, "PopupHeader", {0, 250}, {760, 130});
  engine::Text* text = UiBuilder::Label("HeaderText", panel, heading, 56, {0, 250}, {720, 110});
  if (headingText != nullptr) *headingText = text;
  return panel;
}

void BuildMessagePopup(GameObject& root) {
  RectTransform* panel = SmallPanel(root, "", nullptr);
  engine::Text* message = UiBuilder::Label("MessageText", panel, "", 52, {0, 40}, {760, 240}, kDarkText);
  engine::Button* close = UiBuilder::Button("CloseButton", panel, "CloseButton", "", {390, 270}, {110, 110});
  auto* popup = root.AddComponent<MessagePopup>();
  popup->SetSceneReferences({.MessageText = message});
  close->OnClick().Subscribe(popup, &MessagePopup::OnCloseButtonClicked);
  UiBuilder::Button("OkButton", panel, "ButtonGreen", "OK", {0, -200}, {360, 130})
      ->OnClick()
      .Subscribe(popup, &MessagePopup::OnCloseButtonClicked);
}

void BuildNoConnectionPopup(GameObject& root) {
  engine::Text* header = nullptr;
  RectTransform* panel = SmallPanel(root, "", &header);
  UiBuilder::Label("Description", panel, "Please check your connection and try again.", 44, {0, 40}, {760, 200},
                   kDarkText);
  auto* popup = root.AddComponent<NoConnectionPopup>();
  popup->SetSceneReferences({.HeaderText = header});
  UiBuilder::Button("CloseButton", panel, "CloseButton", "", {390, 270}, {110, 110})
      ->OnClick()
      .Subscribe(popup, &NoConnectionPopup::OnCloseButtonClicked);
}

void BuildNoGoldWarningPopup(GameObject& root) {
  RectTransform* panel = SmallPanel(root, "Not enough gold", nullptr);
  UiBuilder::Picture("GoldIcon", panel, "GoldIcon", {0, 60}, {150, 150});
  UiBuilder::Label("Description", panel, "Get more gold in the store.", 44, {0, -60}, {760, 90}, kDarkText);
  auto* popup = root.AddComponent<NoGoldWarningPopup>();
  UiBuilder::Button("CloseButton", panel, "CloseButton", "", {390, 270}, {110, 110})
      ->OnClick()
      .Subscribe(popup, &NoGoldWarningPopup::OnCloseButtonClicked);
  UiBuilder::Button("StoreButton", panel, "ButtonGreen", "Store", {0, -200}, {360, 130})
      ->OnClick()
      .Subscribe(popup, &NoGoldWarningPopup::OnStoreButtonClicked);
}

}  // namespace

void CorePopupTemplates::Register() {
  engine::Resources::RegisterPrefab(kMessagePopup, BuildMessagePopup, true);
  engine::Resources::RegisterPrefab(kNoConnectionPopup, BuildNoConnectionPopup, true);
  engine::Resources::RegisterPrefab(kNoGoldWarningPopup, BuildNoGoldWarningPopup, true);
}

}  // namespace orvane
