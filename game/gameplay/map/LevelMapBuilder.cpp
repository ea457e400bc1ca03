/*
 * Builds the level map's objects in code. Register stores the builder of one cell under the
 * template name, and Build makes the frame around the cells: a masked scroll view, its content,
 * two marker points and a list that refers to its cells by that same name. A cell is built with
 * the parts of every state in place, and LevelMapItem later decides which of them show. Register
 * has to run before the list creates its first cell.
 */
#include "game/gameplay/map/LevelMapBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/gameplay/map/LevelMapItem.h"
#include "game/gameplay/map/LevelMapUI.h"

namespace orvane {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};

// One arrow picture serves all directions through its turn about Z: 0 degrees points right, 180
// left and -90 down. It takes no raycasts, so it cannot catch a click meant for a cell.
RectTransform* Arrow(const std::string& name, RectTransform* cell, Vec2 position, float degrees) {
  engine::Image* image = UiBuilder::Image(name, cell, kCentre, position, {30, 30}, "LevelMapArrow");
  image->SetRaycastTarget(false);
  RectTransform* rt = image->GetGameObject()->GetRectTransform();
  rt->SetLocalEulerAngles({0.0f, 0.0f, degrees});
  return rt;
}

void BuildLevelMapItem(GameObject& root) {
  root.SetLayer(UiBuilder::kUiLayer);
  RectTransform* rt = root.GetRectTransform();
  // The cells hang from the top of the list's content.
  rt->Set({0.5f, 1.0f}, {0.5f, 1.0f}, kCentre, {0, 0}, LevelMapBuilder::kItemSize);
  auto* picture = root.AddComponent<engine::Image>();
  picture->SetSprite("LevelMapCell");
  auto* button = root.AddComponent<engine::Button>();
  auto* item = root.AddComponent<LevelMapItem>();
  button->OnClick().Subscribe(item, [item] { item->OnLevelMapItemButtonClicked(); });

  LevelMapItem::SceneReferences r;
  r._levelMapItemButton = button;
  r._levelMapItemImage = picture;
  const Vec2 size = LevelMapBuilder::kItemSize;
  // Both state groups are built into the cell, and LevelMapItem::Setup shows one and hides the
  // other. The texts "1" and "2" are starting values that Setup replaces with the level number in
  // the group it shows.
  RectTransform* unlocked = UiBuilder::Stretched("Unlocked", rt);
  r._unlockedStateRectTransform = unlocked;
  r._unlockedLevelText = UiBuilder::Label("Level", unlocked, kCentre, {0, 6}, size, "1", 44);
  engine::Image* current = UiBuilder::Image("Current", unlocked, kCentre, {-34, 34}, {40, 40}, "LevelMapCurrent");
  current->SetRaycastTarget(false);
  r._levelCurrentImageRectTransform = current->GetGameObject()->GetRectTransform();
  engine::Image* done = UiBuilder::Image("Completed", unlocked, kCentre, {34, -34}, {38, 38}, "LevelMapCompleted");
  done->SetRaycastTarget(false);
  r._levelCompletedImageRectTransform = done->GetGameObject()->GetRectTransform();

  RectTransform* locked = UiBuilder::Stretched("Locked", rt);
  r._lockedStateRectTransform = locked;
  engine::Image* lock = UiBuilder::Image("Lock", locked, kCentre, {0, 18}, {40, 40}, "LevelMapLock");
  lock->SetRaycastTarget(false);
  r._lockedLevelText = UiBuilder::Label("Level", locked, kCentre, {0, -24}, {size.x, 36}, "2", 28);

  // Half a cell plus half the spacing puts an arrow in the middle of the gap to the next cell:
  // (100 + 24) / 2 = 62 sideways, which is 12 past the cell's edge at 50, and (100 + 48) / 2 = 74
  // downwards.
  const float gapX = (size.x + LevelMapBuilder::kItemSpacing.x) * 0.5f;
  const float gapY = (size.y + LevelMapBuilder::kItemSpacing.y) * 0.5f;
  r._rightArrowRectTransform = Arrow("RightArrow", rt, {gapX, 0}, 0.0f);
  r._leftArrowRectTransform = Arrow("LeftArrow", rt, {-gapX, 0}, 180.0f);
  // This arrow sits below the cell and points down, because the path goes on in the row beneath.
  r._upArrowRectTransform = Arrow("UpArrow", rt, {0, -gapY}, -90.0f);
  item->SetSceneReferences(std::move(r));
}

}  // namespace

void LevelMapBuilder::Register() {
  engine::Resources::RegisterPrefab(std::string(kLevelMapItem), BuildLevelMapItem, true);
}

LevelMapUI* LevelMapBuilder::Build(engine::Transform* parent, Vec2 anchor, Vec2 position, float width,
                                   RectTransform* dragArea) {
  // The root starts at the height that belongs to the default drag area; the actual drag area is
  // handed to the map only at the end of this method.
  const float startHeight = LevelMapUI::MapHeightFor(LevelMapUI::_menuReferenceDragAreaRectTransformDefaultHeight);
  RectTransform* root = UiBuilder::Rect("LevelMap", parent, anchor, position, {width, startHeight});
  auto* map = root->GetGameObject()->AddComponent<LevelMapUI>();

  RectTransform* view = UiBuilder::Stretched("LevelScrollView", root);
  // The image is fully transparent and gives the view a surface for raycasts, so a drag that
  // starts between two cells can still scroll.
  view->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
  view->GetGameObject()->AddComponent<engine::RectMask2D>();
  RectTransform* content = UiBuilder::Rect("Content", view, {0.5f, 1.0f}, {0, 0}, {0, 0});
  // Anchored to the view's top edge over its full width with the pivot at the top, so added height
  // extends the content downwards and the first row stays in place.
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  scroll->SetViewport(view);
  scroll->SetHorizontal(false);

  // The markers stand the buffer's rows above and below the view.
  const float rowHeight = kItemSize.y + kItemSpacing.y;
  // With rows of 100 + 48 = 148 and two buffer rows, each marker stands 296 outside its edge of
  // the view.
  const float markerOffset = rowHeight * static_cast<float>(kBufferRows);
  RectTransform* top = UiBuilder::Rect("TopCheck", view, {0.5f, 1.0f}, {0, markerOffset}, {10, 10});
  RectTransform* bottom = UiBuilder::Rect("BottomCheck", view, {0.5f, 0.0f}, {0, -markerOffset}, {10, 10});

  auto* list = view->GetGameObject()->AddComponent<VexoVerticalScrollRectPoolController>();
  list->_scrollItemPrefab = std::string(kLevelMapItem);
  list->_itemSize = kItemSize;
  list->_itemSpacing = kItemSpacing;
  list->_itemSizePerColumn = kItemsPerRow;
  // This has to stay the same row count that the marker offset was computed from.
  list->_groupBufferSize = kBufferRows;
  list->_groupShowOffset = 1;
  list->_isConsecutiveLayout = true;
  list->_topPadding = kItemSpacing.y;
  list->_bottomPadding = kItemSpacing.y;
  list->SetSceneReferences({._scrollRect = scroll,
                            ._scrollContainer = content,
                            ._scrollTopCheckTransform = top,
                            ._scrollBottomCheckTransform = bottom});
  map->SetSceneReferences({._levelScrollRect = list, ._menuReferenceDragArea = dragArea});
  return map;
}

}  // namespace orvane
