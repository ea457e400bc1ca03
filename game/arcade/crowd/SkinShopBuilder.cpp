/*
 * Creates the skin shop's whole object tree in code and wires it together. The main function
 * builds the opening button and the full-screen panel, then fills the panel from top to bottom,
 * using helpers for the gold bar, the pages and their cells. Along the way it gathers pointers to
 * the parts the shop must change later in one references struct, which it hands over at the end.
 * Clicks are subscribed as the buttons are made, and the panel is hidden last, so the caller
 * receives a complete but inactive shop.
 */
#include "game/arcade/crowd/SkinShopBuilder.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/SkinBarUI.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "game/arcade/crowd/SkinGroupUI.h"
#include "game/arcade/crowd/SkinItemUI.h"
#include "game/arcade/crowd/SkinUI.h"
#include "game/core/UiBuilder.h"
#include "game/gameplay/screens/UiPreviewCamera.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuPrefabs.h"

namespace orvane {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vec2;

// Anchor points as fractions of the parent, with y = 1 at its top. Offsets from a top anchor are
// therefore negative to go down, and from a right anchor negative to go left.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr int kColumns = 4;
constexpr float kCellSize = 210.0f;
// Distance between cell centres. A cell with its border is 226 wide, which leaves 9 between
// neighbours; a larger cell or border needs a larger pitch.
constexpr float kCellPitch = 235.0f;
const Color kPanelColor = Color::FromBytes(36, 18, 58);
const Color kBorderColor = Color::FromBytes(255, 214, 90);

// Builds the gold counter and also returns its rectangle through `barRect`, since the shop needs
// both the component and the transform.
GoldBarUI* BuildGoldBar(RectTransform* panel, RectTransform*& barRect) {
  RectTransform* bar =
      UiBuilder::Rect("GoldBarUI", panel, kTopRight, SkinUI::_goldBarInitialAnchoredPosition, {300, 90});
  // Pivot in the top right corner, so the anchored position places that corner and not the middle
  // of the bar.
  bar->SetPivot({1.0f, 1.0f});
  barRect = bar;
  UiBuilder::Image("Background", bar, kCentre, {10, 0}, {270, 72}, "TopBarBackground")->SetRaycastTarget(false);
  auto* goldBar = bar->GetGameObject()->AddComponent<GoldBarUI>();
  GoldBarUI::SceneReferences r;
  engine::Image* icon = UiBuilder::Image("GoldImage", bar, kCentre, {-110, 0}, {90, 90}, "GoldIcon");
  icon->SetRaycastTarget(false);
  r._goldImage = icon->GetGameObject()->GetRectTransform();
  r._goldAmountText = UiBuilder::Label("GoldAmount", bar, kCentre, {25, 0}, {190, 64}, "0", 40);
  engine::Text* collect = UiBuilder::Label("GoldCollectAmount", bar, kCentre, {0, -70}, {240, 50}, "", 36);
  // Hidden from the start, with only its reference passed on.
  collect->GetGameObject()->SetActive(false);
  r._goldCollectAmountText = collect;
  // Hangs from the panel and covers all of it, not just the bar.
  RectTransform* coins = UiBuilder::Stretched("CollectGoldItems", panel);
  r._goldCollectItemParent = coins->GetGameObject();
  r._goldCollectItemContainer = UiBuilder::Rect("Container", coins, kCentre, {0, 0}, {0, 0});
  r._goldCollectItemTemplate = std::string(MenuPrefabs::kGoldCollectItem);
  goldBar->SetSceneReferences(std::move(r));
  return goldBar;
}

// Builds one cell at place `index` of its page, counted row by row from the top left, for the skin
// of `skinOrder`. The two numbers differ as soon as a page does not start with the first skin.
SkinItemUI* BuildCell(RectTransform* page, int index, std::int32_t skinOrder) {
  // Centres four columns on x = 0, at -352.5, -117.5, 117.5 and 352.5. Index 5 is column 1 of row
  // 1, so x = -117.5 and y = 240 - 235 = 5.
  const float x = (static_cast<float>(index % kColumns) - (kColumns - 1) * 0.5f) * kCellPitch;
  // The integer division gives the row and must happen before the cast. Three rows, at 240, 5 and
  // -230, fit the 760 high view; a fourth, at -465, would fall mostly below it, so a page has room
  // for twelve skins.
  const float y = 240.0f - static_cast<float>(index / kColumns) * kCellPitch;
  RectTransform* cell =
      UiBuilder::Rect("SkinItem" + std::to_string(skinOrder), page, kCentre, {x, y}, {kCellSize + 16, kCellSize + 16});
  SkinItemUI::SceneReferences r;
  // 8 units larger than the button on each side, so it shows as a frame around it.
  r._skinSelectBorderImage =
      UiBuilder::Image("SelectBorder", cell, kCentre, {0, 0}, {kCellSize + 16, kCellSize + 16}, "White", kBorderColor);
  r._skinSelectBorderImage->SetRaycastTarget(false);
  engine::Button* button = UiBuilder::Button("SkinButton", cell, kCentre, {0, 0}, {kCellSize, kCellSize}, "White");
  r._skinButton = button;
  // The button's own image doubles as the cell's background, so recolouring the background
  // recolours the tap surface.
  r._skinBackgroundImage = button->GetGameObject()->GetComponent<engine::Image>();
  r._skinImage = UiBuilder::Image("SkinImage", button->GetTransform(), kCentre, {0, 0}, {kCellSize, kCellSize}, "");
  // The picture and the lock lie over the button; as raycast targets they would take the taps
  // meant for it.
  r._skinImage->SetRaycastTarget(false);
  r._lockImage = UiBuilder::Image("LockImage", button->GetTransform(), kCentre, {0, 0}, {96, 96}, "LockIcon");
  r._lockImage->SetRaycastTarget(false);
  auto* item = cell->GetGameObject()->AddComponent<SkinItemUI>();
  item->SkinOrder = skinOrder;
  // Replaces the component's default of 256. With its multiplier of 0.519 the picture comes to
  // about 187, inside the 210 button.
  item->_skinImageNativeSize = {360, 360};
  button->OnClick().Subscribe(item, &SkinItemUI::OnSkinItemButtonClicked);
  item->SetSceneReferences(std::move(r));
  return item;
}

// The page of one rarity: a cell for each configured skin of it, in order.
SkinGroupUI* BuildPage(RectTransform* content, SkinRarityTypes rarity, const std::vector<SkinConfig>& skins) {
  RectTransform* page = UiBuilder::Rect(ToString(rarity) + "Page", content, {0, 0.5f}, {0, 0}, {100, 100});
  auto* group = page->GetGameObject()->AddComponent<SkinGroupUI>();
  group->SkinRarityType = rarity;
  SkinGroupUI::SceneReferences r;
  int index = 0;
  for (const SkinConfig& skin : skins) {
    // `index` advances only for skins of this rarity, so skipped ones leave no holes in the grid.
    // A skin of a rarity that has no page gets no cell at all.
    if (skin.SkinRarityType != rarity) continue;
    r._skinItemUIList.emplace_back(BuildCell(page, index++, skin.SkinOrder));
  }
  group->SetSceneReferences(std::move(r));
  return group;
}

// Adds a label to a button. `out` is passed only where the text has to be changed later.
void Caption(engine::Button* button, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
             int fontSize, engine::Text** out = nullptr) {
  engine::Text* label = UiBuilder::Label(name, button->GetTransform(), kCentre, position, size, text, fontSize);
  if (out != nullptr) *out = label;
}

}  // namespace

SkinUI* BuildSkinShop(CrowdRunLevelController* run) {
  engine::Canvas* canvas = UiBuilder::Canvas("SkinShopCanvas", nullptr, 20);
  RectTransform* root = UiBuilder::Stretched("SafeArea", canvas->GetTransform());

  // The shop's button, at the top right of the run's screen.
  engine::Button* skinButton = UiBuilder::Button("SkinBarUI", root, kTopRight, {-110, -260}, {150, 150}, "ShopButton");
  UiBuilder::Label("SkinBarText", skinButton->GetTransform(), kBottom, {0, -20}, {200, 44}, "SKINS", 34);
  auto* skinBar = skinButton->GetGameObject()->AddComponent<SkinBarUI>();

  // The shop: full screen, over the run, taking every touch.
  engine::Image* panelImage = UiBuilder::Image("SkinUI", root, kCentre, {0, 0}, {0, 0}, "White", kPanelColor);
  RectTransform* panel = panelImage->GetGameObject()->GetRectTransform();
  // Replaces the zero size given above: anchors at opposite corners with no offsets make the panel
  // fill its parent.
  panel->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* shop = panel->GetGameObject()->AddComponent<SkinUI>();
  SkinUI::SceneReferences r;
  r._gamePlaySceneController = run;

  RectTransform* goldBarRect = nullptr;
  r._goldBarUI = BuildGoldBar(panel, goldBarRect);
  r._goldBarTransform = goldBarRect;
  engine::Button* close = UiBuilder::Button("CloseButton", panel, kTopLeft, {100, -100}, {120, 120}, "CloseButton");
  close->OnClick().Subscribe(shop, &SkinUI::OnCloseButtonClicked);

  // The worn skin, standing in its slot on the interface layer, drawn over the panel.
  RectTransform* slot = UiBuilder::Rect("SkinPreview", panel, kTop, {0, -470}, {480, 520});
  engine::GameObject* previewObject = engine::GameObject::Create("SkinPreviewBinder", slot);
  auto* preview = previewObject->AddComponent<SkinBinder>();
  preview->SetSceneReferences({slot});
  preview->_isHighPoly = true;
  // The model's layer and the preview camera's mask below must name the same layer, or the camera
  // will not draw the model.
  preview->_skinLayer = UiBuilder::kUiLayer;
  preview->_skinPosition = {0, -240, -100};
  // The models look along +Z; the half turn makes them face the side the offset of -100 lies on.
  preview->_skinRotation = {0, 180, 0};
  preview->_skinScale = engine::Vec3(1.0f);
  // Turns model units into interface units: a figure 2 units tall becomes 380 high, within the 520
  // high slot.
  preview->_skinScaleMultiplier = 190.0f;
  r._skinBinderPreview = preview;
  engine::GameObject* previewCamera = engine::GameObject::Create("SkinPreviewCamera", panel);
  // The mask has one bit per layer, so the layer number must be shifted, not passed as it is.
  previewCamera->AddComponent<UiPreviewCamera>()->SetCullingMask(1u << UiBuilder::kUiLayer);

  // The page's header.
  engine::Image* header = UiBuilder::Image("SkinRarityBackground", panel, kTop, {0, -800}, {560, 96}, "White");
  header->SetRaycastTarget(false);
  r._skinRarityBackgroundImage = header;
  r._skinRarityText = UiBuilder::Label("SkinRarityText", header->GetTransform(), kCentre, {0, 0}, {540, 90}, "", 56);

  // The pages, side by side in the snapping view.
  engine::Image* view =
      UiBuilder::Image("SkinPages", panel, kCentre, {0, -250}, {1040, 760}, "White", Color(1, 1, 1, 0.04f));
  // Cuts off the neighbouring pages, which lie beside the current one.
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  RectTransform* content = UiBuilder::Rect("Content", view->GetTransform(), {0, 0.5f}, {0, 0}, {0, 0});
  auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  auto* pager = view->GetGameObject()->AddComponent<engine::HorizontalScrollSnap>();
  r._hammerHorizontalScrollSnap = pager;
  const SkinConfigs configs = SkinConfigs::LoadShipped();
  std::vector<SkinConfig> ordered = configs.skins;
  // Cells follow SkinOrder, not the order of the configuration; skins with equal orders keep their
  // configured sequence.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const SkinConfig& a, const SkinConfig& b) { return a.SkinOrder < b.SkinOrder; });
  // This order sets both the pages' places in the view and their positions in the shop's list, so
  // a page number means the same page in both.
  for (SkinRarityTypes rarity : {SkinRarityTypes::Common, SkinRarityTypes::Rare, SkinRarityTypes::Legendary}) {
    r._skinGroupUIList.emplace_back(BuildPage(content, rarity, ordered));
  }

  // The unlock and video buttons.
  engine::Button* unlock =
      UiBuilder::Button("UnlockSkinButton", panel, kBottom, {-250, 190}, {440, 170}, "ButtonGreen");
  Caption(unlock, "UnlockCaption", {40, 30}, {300, 60}, "UNLOCK RANDOM", 36);
  UiBuilder::Image("UnlockGoldIcon", unlock->GetTransform(), kCentre, {-90, -32}, {60, 60}, "GoldIcon")
      ->SetRaycastTarget(false);
  engine::Text* amount = nullptr;
  Caption(unlock, "UnlockSkinAmount", {30, -32}, {200, 60}, "0", 44, &amount);
  unlock->OnClick().Subscribe(shop, &SkinUI::OnUnlockSkinButtonClicked);
  r._unlockSkinButton = unlock;
  r._unlockSkinAmountText = amount;

  engine::Button* earn = UiBuilder::Button("EarnCurrencyButton", panel, kBottom, {250, 190}, {440, 170}, "ButtonBlue");
  engine::Text* earnText = nullptr;
  Caption(earn, "EarnCurrencyAmount", {40, 0}, {240, 70}, "+1500", 52, &earnText);
  engine::Image* adIcon =
      UiBuilder::Image("EarnCurrencyAdIcon", earn->GetTransform(), kCentre, {-140, 0}, {90, 90}, "VideoIcon");
  adIcon->SetRaycastTarget(false);
  // Takes the same place as the video icon. It starts hidden, and the shop gets both objects so it
  // can swap them.
  engine::Image* spinner =
      UiBuilder::Image("EarnCurrencyPreloader", earn->GetTransform(), kCentre, {-140, 0}, {80, 80}, "Preloader");
  spinner->SetRaycastTarget(false);
  spinner->GetGameObject()->SetActive(false);
  earn->OnClick().Subscribe(shop, &SkinUI::OnEarnCurrencyButtonClicked);
  r._earnCurrencyButton = earn;
  r._earnCurrencyAmountText = earnText;
  r._earnCurrencyAdIcon = adIcon->GetGameObject();
  r._earnCurrencyPreloader = spinner->GetGameObject();

  // Moves the struct away, so every reference must be filled in before this point.
  shop->SetSceneReferences(std::move(r));
  skinBar->SetSceneReferences({shop, run});
  skinButton->OnClick().Subscribe(skinBar, &SkinBarUI::OnSkinButtonClicked);
  panel->GetGameObject()->SetActive(false);
  return shop;
}

}  // namespace orvane
