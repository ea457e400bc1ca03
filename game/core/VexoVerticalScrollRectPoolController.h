#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace orvane {

class IVexoScrollPoolItem;

// A very long vertical list of equally sized cells in a scroll view that keeps only a small, fixed
// set of cell objects: about (2 × buffer + visible rows) × cells per row, whatever the number of
// entries. Cells stand in rows of `_itemSizePerColumn`; only the rows in view and `_groupBufferSize`
// rows above and below them exist. Each value-changed notification of the scroll view moves at
// most one row: while the content moves up, the top row is moved below the bottom row once it has
// passed the top marker; while it moves down, the bottom row is moved above the top row once it has
// passed the bottom marker. A moved row is bound to its new entries (IVexoScrollPoolItem::Setup).
// A scroll view standing still (velocity 0) moves no row.
//
// Rows are numbered from the top of the content, row 0 first; the content's height is that of
// the whole rows (a last partial row is not shown) plus the top and bottom margins. With a
// consecutive layout the odd rows list their entries right to left, so the entries zigzag.
//
// Life cycle: the scene hands over the references and settings before the component wakes; it
// subscribes to the scroll view before its first frame and unsubscribes when destroyed. Setup
// builds the cells, Clear destroys them; Setup does not remove the cells of an earlier Setup.
// Failure behaviour: without a scroll view, content or cell template, or with a row height of 0
// or less, Setup logs an error and builds nothing; cells per row below 1 are logged and taken as 1;
// without cells the recycling does nothing.
class VexoVerticalScrollRectPoolController : public engine::Component {
 public:
  // Set by the scene. The content holds the cells; it hangs from the top of the viewport with its
  // pivot at its top, and the cells hang from the content's top. The markers stand above and below
  // the viewport (a buffer's height away suits).
  struct SceneReferences {
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _scrollContainer;
    engine::Ref<engine::Transform> _scrollTopCheckTransform;
    engine::Ref<engine::Transform> _scrollBottomCheckTransform;
  };
  void SetSceneReferences(SceneReferences references) { _sceneReferences = std::move(references); }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  // Settings, set by the scene. Sizes are in UI units.
  std::string _scrollItemPrefab;  // the cell template's prefab name
  engine::Vec2 _itemSize{100.0f, 100.0f};
  engine::Vec2 _itemSpacing{0.0f, 0.0f};
  int _itemSizePerColumn = 1;  // cells per row
  int _groupBufferSize = 1;    // rows kept beyond the visible ones, on each side
  int _groupShowOffset = 0;    // rows above the start entry's row where the view opens
  bool _isConsecutiveLayout = false;
  float _topPadding = 0.0f;
  float _bottomPadding = 0.0f;
  float _leftPadding = 0.0f;
  float _rightPadding = 0.0f;  // kept for the scene; the layout does not use it

  void Start() override;
  void OnDestroy() override;

  // Builds the cells for `totalItemSize` entries and opens the view so that the row of
  // `itemStartIndex` stands `_groupShowOffset` rows below its top; a start within the last three
  // rows opens the list scrolled to the bottom.
  void Setup(int itemStartIndex, int totalItemSize);
  // Destroys every cell. The row numbers stay as they were.
  void Clear();

  // Row height and column width: cell size plus spacing.
  float GetTotalItemHeight() const { return _itemSize.y + _itemSpacing.y; }
  float GetTotalItemWidth() const { return _itemSize.x + _itemSpacing.x; }

  int TotalGroupSize() const { return _totalGroupSize; }
  int VisibleGroupSize() const { return _visibleGroupSize; }
  int TopGroupIndex() const { return _topGroupIndex; }
  int BottomGroupIndex() const { return _bottomGroupIndex; }
  // The existing cells, by row from top to bottom and, within a row, in creation order.
  std::vector<engine::RectTransform*> GetPoolItems() const;

 private:
  struct PoolItem {
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Component> item;  // the component implementing IVexoScrollPoolItem
  };

  int ItemsPerRow() const { return _itemSizePerColumn < 1 ? 1 : _itemSizePerColumn; }
  // The entry a cell in column `column` of row `group` shows.
  int IndexOf(int group, int column) const;
  void CreateGroup(int group);
  void AssignTopAndBottomGroups();
  void OnScrollValueChanged(engine::Vec2 normalizedPosition);
  void MoveBottomGroupToTop();
  void MoveTopGroupToBottom();
  // Moves the cells of `from` to the row `group`, one row height from the cells of `reference`.
  void MoveGroup(const std::vector<PoolItem>& from, const std::vector<PoolItem>& reference, int group, float dy,
                 bool toFront);
  static void Bind(const PoolItem& poolItem, int index);

  SceneReferences _sceneReferences;
  int _totalGroupSize = 0;
  int _visibleGroupSize = 0;
  int _topGroupIndex = 0;
  int _bottomGroupIndex = 0;
  std::vector<PoolItem> _instantiatedPoolItemList;
  std::vector<PoolItem> _instantiatedPoolItemTopGroupList;
  std::vector<PoolItem> _instantiatedPoolItemBottomGroupList;
};

}  // namespace orvane
