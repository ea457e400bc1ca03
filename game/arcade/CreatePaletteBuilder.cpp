/*
 * Builds the canvas, a toggle button and a panel that starts hidden, then fills the panel with a
 * nine-column grid of coloured buttons, skipping the Empty type. The panel's CreateModePanelUI is
 * given its marker before the item buttons exist, and each item button carries its block type in a
 * CreateItem. After the build, a click on the toggle flips the panel's own active flag.
 */
#include "game/arcade/CreatePaletteBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/arcade/ArcadeContent.h"
#include "game/arcade/CreateItem.h"
#include "game/arcade/CreateModePanelUI.h"
#include "game/core/UiBuilder.h"

namespace orvane {

void BuildCreatePalette(engine::GameObject& /*owner*/) {
  engine::Canvas* canvas = UiBuilder::Canvas("ArcadeCanvas", nullptr, 10);
  engine::Transform* root = canvas->GetTransform();
  engine::Button* create = UiBuilder::Button("Create", root, {1, 1}, {-110, -90}, {180, 100}, "White", "Create");
  create->GetGameObject()->GetComponent<engine::Image>()->SetColor(engine::Color::FromBytes(60, 70, 110));

  engine::Image* panelImage = UiBuilder::Image("CreateModePanel", root, {0.5f, 0}, {0, 330}, {1040, 560}, "White",
                                               engine::Color(0, 0, 0, 0.6f));
  engine::GameObject* panel = panelImage->GetGameObject();
  auto* palette = panel->AddComponent<CreateModePanelUI>();
  engine::Image* marker = UiBuilder::Image("CreateItemSelect", panel->GetTransform(), {0.5f, 0.5f}, {0, 0}, {120, 120},
                                           "White", engine::Color::FromBytes(255, 220, 80, 160));
  marker->GetGameObject()->SetActive(false);
  palette->SetSceneReferences({static_cast<engine::RectTransform*>(marker->GetTransform())});
  int index = 0;
  for (const auto& member : engine::EnumMembers<BlockType>()) {
    const BlockType type = member.value;
    if (type == BlockType::Empty) continue;
    // The index counts buttons placed, not enum values, so skipping Empty leaves no gap. Index 10
    // gives column 1, row 1, at (182, -182).
    const int column = index % 9;
    const int row = index / 9;
    engine::Button* button = UiBuilder::Button("CreateItem" + ToString(type), panel->GetTransform(), {0, 1},
                                               {70.0f + column * 112.0f, -70.0f - row * 112.0f}, {100, 100}, "White");
    // The remainders vary the tint by index and keep each channel below 256: index 4 gives (158,
    // 152, 236).
    button->GetGameObject()->GetComponent<engine::Image>()->SetColor(
        engine::Color::FromBytes(130 + (index * 37) % 120, 90 + (index * 53) % 150, 120 + (index * 29) % 130));
    button->GetGameObject()->AddComponent<CreateItem>()->BlockType = type;
    ++index;
  }
  panel->SetActive(false);
  // The handler holds a Ref, so a click after the panel is gone does nothing.
  create->OnClick().Subscribe([panel = engine::Ref<engine::GameObject>(panel)] {
    if (panel) panel->SetActive(!panel->ActiveSelf());
  });
}

}  // namespace orvane
