/*
 * Builds a window of cell rows over a long list and slides it one row at a time as the view
 * scrolls. Setup works out the row range, sizes the content, places the view and creates the rows;
 * the scroll handler then compares an edge row with its marker and has MoveGroup rebind,
 * reposition and reorder that row. The instantiated list must stay in row order from top to
 * bottom, since the edge rows are simply its first and last cells. The edge copies and the two row
 * indexes have to follow each move.
 */
#include "game/core/VexoVerticalScrollRectPoolController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectLayout.h"
#include "game/core/IVexoScrollPoolItem.h"

namespace orvane {
namespace {

// Rounds down where C++ division rounds toward zero: -1 / 3 is 0, but the remainder is not 0 and
// the signs differ, so the result is -1. An exact -3 / 3 stays -1. The divisor must not be 0.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The world height of a transform's origin (a rectangle's pivot), with the layout brought up to
// date for it first.
bool WorldHeight(engine::Transform* t, float& height) {
  if (t == nullptr) return false;
  // A marker may be a plain transform, which has no layout to update; its position is read as it
  // is.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) engine::RectLayout::ForceUpdate(rt);
  height = t->GetPosition().y;
  return true;
}

}  // namespace

void VexoVerticalScrollRectPoolController::Start() {
  if (engine::ScrollRect* scroll = _sceneReferences._scrollRect.Get()) {
    scroll->OnValueChanged().Subscribe(this, &VexoVerticalScrollRectPoolController::OnScrollValueChanged);
  }
}

// The subscription holds a plain `this`, so it must end before the component does. The scroll view
// may already be gone, in which case there is nothing to undo.
void VexoVerticalScrollRectPoolController::OnDestroy() {
  if (engine::ScrollRect* scroll = _sceneReferences._scrollRect.Get()) {
    scroll->OnValueChanged().Unsubscribe(this, &VexoVerticalScrollRectPoolController::OnScrollValueChanged);
  }
}

std::vector<engine::RectTransform*> VexoVerticalScrollRectPoolController::GetPoolItems() const {
  std::vector<engine::RectTransform*> out;
  for (const PoolItem& p : _instantiatedPoolItemList) {
    if (engine::RectTransform* rt = p.rectTransform.Get()) out.push_back(rt);
  }
  return out;
}

// With 3 cells per row, row 1 holds entries 3 to 5. In a consecutive layout its column 0 gets 1 ×
// 3 + (3 - 1 - 0) = 5 and its column 2 gets 3.
int VexoVerticalScrollRectPoolController::IndexOf(int group, int column) const {
  const int perRow = ItemsPerRow();
  const bool reversed = _isConsecutiveLayout && group % 2 != 0;
  return group * perRow + (reversed ? perRow - 1 - column : column);
}

void VexoVerticalScrollRectPoolController::Bind(const PoolItem& poolItem, int index) {
  if (auto* item = dynamic_cast<IVexoScrollPoolItem*>(poolItem.item.Get())) item->Setup(index);
}

void VexoVerticalScrollRectPoolController::Setup(int itemStartIndex, int totalItemSize) {
  const std::string where = "VexoVerticalScrollRectPoolController on " + GetGameObject()->GetName();
  engine::ScrollRect* scroll = _sceneReferences._scrollRect.Get();
  engine::RectTransform* content = _sceneReferences._scrollContainer.Get();
  if (scroll == nullptr || content == nullptr) {
    engine::Debug::LogError(where + ": no scroll view or content; the list is not built");
    return;
  }
  if (!engine::Resources::HasPrefab(_scrollItemPrefab)) {
    engine::Debug::LogError(where + ": no cell template \"" + _scrollItemPrefab + "\"; the list is not built");
    return;
  }
  const float rowHeight = GetTotalItemHeight();
  // Written as a negation so that a NaN height is refused too. The checks that return come before
  // the first member is changed, so a refused call leaves an earlier list as it was.
  if (!(rowHeight > 0.0f)) {
    engine::Debug::LogError(where + ": a row height of " + std::to_string(rowHeight) + "; the list is not built");
    return;
  }
  if (_itemSizePerColumn < 1) {
    engine::Debug::LogWarning(where + ": " + std::to_string(_itemSizePerColumn) +
                              " cells per row is below 1; 1 is used");
  }
  const int perRow = ItemsPerRow();
  const int buffer = _groupBufferSize;

  _totalGroupSize = totalItemSize / perRow;
  engine::RectTransform* viewport = scroll->GetViewport();
  if (viewport == nullptr) viewport = scroll->GetGameObject()->GetRectTransform();
  const float viewHeight = engine::RectLayout::GetSize(viewport).y;
  _visibleGroupSize = static_cast<int>(std::ceil(std::max(0.0f, viewHeight) / rowHeight));

  const int startGroup = FloorDiv(itemStartIndex, perRow) - _groupShowOffset;
  const int maxSnap = _totalGroupSize - _visibleGroupSize - 1 + buffer;
  const int snap = std::max(0, std::min(startGroup, maxSnap));
  // Of the 2 × buffer spare rows, `above` stand over the view and the rest under it. With buffer
  // 2, 8 visible rows and 1000 in total, snap 498 gives above 2 and rows 496 to 507; snap 0 gives
  // above 0 and rows 0 to 11, twelve either way.
  const int above = snap < maxSnap ? std::min(buffer, snap) : 2 * buffer;
  const int aboveBelow = snap >= 1 ? above : 0;
  _topGroupIndex = std::max(0, snap - above);
  _bottomGroupIndex = std::max(0, snap + 2 * buffer - aboveBelow + _visibleGroupSize - 1);

  engine::RectLayout::SetSizeWithCurrentAnchors(
      content, engine::RectLayout::Axis::Vertical,
      static_cast<float>(_totalGroupSize) * rowHeight + _topPadding + _bottomPadding);

  // The content hangs from the top of the viewport: moving it up by `snap` rows puts that row at
  // the top of the view.
  if (startGroup >= _totalGroupSize - 3) {
    // The unclamped startGroup decides: of 100 rows, 97 to 99 open here. Position 0 means the
    // bottom for the current content height, so the content has to be resized first.
    scroll->SetVerticalNormalizedPosition(0.0f);
  } else {
    const engine::Vec2 position = content->GetAnchoredPosition();
    content->SetAnchoredPosition({position.x, rowHeight * static_cast<float>(snap)});
  }

  for (int group = _topGroupIndex; group <= _bottomGroupIndex; ++group) CreateGroup(group);
  AssignTopAndBottomGroups();
}

void VexoVerticalScrollRectPoolController::CreateGroup(int group) {
  engine::RectTransform* content = _sceneReferences._scrollContainer.Get();
  const int perRow = ItemsPerRow();
  const float rowHeight = GetTotalItemHeight();
  const float columnWidth = GetTotalItemWidth();
  for (int column = 0; column < perRow; ++column) {
    engine::GameObject* cell = engine::Resources::Instantiate(_scrollItemPrefab, content);
    if (cell == nullptr) continue;
    engine::RectTransform* rt = cell->GetRectTransform();
    auto* item = cell->GetComponent<IVexoScrollPoolItem>();
    // A cell without the interface is still placed and tracked; its item reference is null, so
    // Bind passes over it.
    if (item == nullptr) {
      engine::Debug::LogError("VexoVerticalScrollRectPoolController: the cell template \"" + _scrollItemPrefab +
                              "\" has no IVexoScrollPoolItem");
    }
    PoolItem poolItem{rt, dynamic_cast<engine::Component*>(item)};
    Bind(poolItem, IndexOf(group, column));

    // Heights run downward from the content's top to the cell's centre. With a cell height of 100
    // and a spacing of 10, row 0 is at -60 and row 2 at -(50 + 10 + 220) = -280.
    const float y = -(_itemSize.y * 0.5f + _itemSpacing.y + rowHeight * static_cast<float>(group));
    const engine::Vec2 anchorMin = rt->GetAnchorMin();
    const engine::Vec2 anchorMax = rt->GetAnchorMax();
    const bool leftAligned =
        anchorMin == anchorMax && (anchorMin == engine::Vec2(0, 0) || anchorMin == engine::Vec2(0, 1));
    // Cells anchored to a left corner count from the left margin; others are spread around the
    // middle. With a column width of 210, three columns stand at -210, 0 and 210, and two at -105
    // and 105.
    const float x = leftAligned ? _leftPadding + _itemSize.x * 0.5f + columnWidth * static_cast<float>(column)
                                : columnWidth * (static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f);
    rt->SetAnchoredPosition({x, y});
    cell->SetActive(true);
    _instantiatedPoolItemList.push_back(poolItem);
  }
}

// Must run after each change to the list's order, or the next move would take the wrong cells. The
// minimum keeps both ranges valid when the list holds less than one row.
void VexoVerticalScrollRectPoolController::AssignTopAndBottomGroups() {
  const auto count = _instantiatedPoolItemList.size();
  const auto perRow = std::min(static_cast<std::size_t>(ItemsPerRow()), count);
  _instantiatedPoolItemTopGroupList.assign(_instantiatedPoolItemList.begin(),
                                           _instantiatedPoolItemList.begin() + static_cast<std::ptrdiff_t>(perRow));
  _instantiatedPoolItemBottomGroupList.assign(_instantiatedPoolItemList.end() - static_cast<std::ptrdiff_t>(perRow),
                                              _instantiatedPoolItemList.end());
}

// The edge copies keep their references until the next Setup; the scroll handler returns early on
// the empty main list, so they are not used meanwhile.
void VexoVerticalScrollRectPoolController::Clear() {
  for (const PoolItem& p : _instantiatedPoolItemList) {
    if (engine::RectTransform* rt = p.rectTransform.Get()) engine::Destroy(rt->GetGameObject());
  }
  _instantiatedPoolItemList.clear();
}

void VexoVerticalScrollRectPoolController::OnScrollValueChanged(engine::Vec2 /*normalizedPosition*/) {
  engine::ScrollRect* scroll = _sceneReferences._scrollRect.Get();
  if (_instantiatedPoolItemList.empty() || _instantiatedPoolItemTopGroupList.empty() || scroll == nullptr) return;
  const float velocity = scroll->GetVelocity().y;
  float cellHeight = 0.0f;
  float markerHeight = 0.0f;
  if (velocity < 0.0f) {
    // The order of the tests matters: each WorldHeight call fills its height before the comparison
    // reads it, and a missing cell or marker ends the chain with no move. One cell stands for its
    // row, whose cells share one height. The index test keeps the window from moving above row 0.
    if (WorldHeight(_instantiatedPoolItemBottomGroupList.front().rectTransform.Get(), cellHeight) &&
        WorldHeight(_sceneReferences._scrollBottomCheckTransform.Get(), markerHeight) && cellHeight <= markerHeight &&
        _topGroupIndex > 0) {
      MoveBottomGroupToTop();
    }
  } else if (velocity > 0.0f && _bottomGroupIndex < _totalGroupSize - 1 &&
             WorldHeight(_instantiatedPoolItemTopGroupList.front().rectTransform.Get(), cellHeight) &&
             WorldHeight(_sceneReferences._scrollTopCheckTransform.Get(), markerHeight) && cellHeight >= markerHeight) {
    MoveTopGroupToBottom();
  }
}

void VexoVerticalScrollRectPoolController::MoveGroup(const std::vector<PoolItem>& from,
                                                     const std::vector<PoolItem>& reference, int group, float dy,
                                                     bool toFront) {
  for (std::size_t j = 0; j < from.size(); ++j) {
    Bind(from[j], IndexOf(group, static_cast<int>(j)));
    engine::RectTransform* rt = from[j].rectTransform.Get();
    engine::RectTransform* beside = j < reference.size() ? reference[j].rectTransform.Get() : nullptr;
    if (rt != nullptr && beside != nullptr) {
      const engine::Vec2 at = beside->GetAnchoredPosition();
      rt->SetAnchoredPosition({at.x, at.y + dy});
    }
  }
  // The moved row is the last (or first) `from.size()` cells of the list.
  const auto n = static_cast<std::ptrdiff_t>(from.size());
  auto& list = _instantiatedPoolItemList;
  if (toFront) {
    // Keeps the list in row order: with one cell per row, rows 4 5 6 7 become 7 4 5 6, where the 7
    // now shows row 3.
    std::rotate(list.begin(), list.end() - n, list.end());
  } else {
    std::rotate(list.begin(), list.begin() + n, list.end());
  }
  AssignTopAndBottomGroups();
}

void VexoVerticalScrollRectPoolController::MoveBottomGroupToTop() {
  const std::vector<PoolItem> bottom = _instantiatedPoolItemBottomGroupList;
  const std::vector<PoolItem> top = _instantiatedPoolItemTopGroupList;
  MoveGroup(bottom, top, _topGroupIndex - 1, GetTotalItemHeight(), true);
  --_topGroupIndex;
  --_bottomGroupIndex;
}

void VexoVerticalScrollRectPoolController::MoveTopGroupToBottom() {
  const std::vector<PoolItem> top = _instantiatedPoolItemTopGroupList;
  const std::vector<PoolItem> bottom = _instantiatedPoolItemBottomGroupList;
  // The target row comes from the old index, so the indexes change afterwards: rows 0 to 11 bind
  // row 12 and become 1 to 12. The step is negative because lower rows have smaller heights.
  MoveGroup(top, bottom, _bottomGroupIndex + 1, -GetTotalItemHeight(), false);
  ++_topGroupIndex;
  ++_bottomGroupIndex;
}

}  // namespace orvane
