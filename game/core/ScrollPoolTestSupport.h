#pragma once
// A scroll view with the recycled vertical list, for the list's tests and benchmark.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/IVexoScrollPoolItem.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"

namespace testing_support {

using namespace orvane;

// A cell that remembers what it was bound to.
class TestScrollCell : public engine::Component, public IVexoScrollPoolItem {
 public:
  void Setup(int newIndex) override {
    index = newIndex;
    ++setups;
  }
  int index = -1;
  int setups = 0;
};

inline constexpr const char* kCellPrefab = "Tests/ScrollPoolCell";
inline constexpr engine::Vec2 kItemSize{200.0f, 90.0f};
inline constexpr engine::Vec2 kItemSpacing{10.0f, 10.0f};
inline constexpr float kRowHeight = kItemSize.y + kItemSpacing.y;
inline constexpr float kTopPadding = 20.0f;
inline constexpr float kBottomPadding = 30.0f;
inline constexpr float kLeftPadding = 15.0f;

struct ListOptions {
  float viewHeight = 800.0f;
  int perRow = 1;
  int buffer = 2;
  int showOffset = 0;
  bool zigzag = false;
  engine::Vec2 cellAnchor{0.5f, 1.0f};  // where the cells hang in the content
};

// On a 1080 x 1920 screen (one unit per pixel): a 600-wide scroll view of `viewHeight` in the
// middle, its content hanging from the view's top, markers `buffer` rows above and below the view.
struct ScrollPoolScene {
  explicit ScrollPoolScene(const ListOptions& options = {}) {
    const engine::Vec2 anchor = options.cellAnchor;
    engine::Resources::RegisterPrefab(
        kCellPrefab,
        [anchor](engine::GameObject& root) {
          root.GetRectTransform()->Set(anchor, anchor, {0.5f, 0.5f}, {0, 0}, kItemSize);
          root.AddComponent<engine::Image>();
          root.AddComponent<TestScrollCell>();
        },
        true);
    engine::GameObject* canvasObject = engine::GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* viewObject = engine::GameObject::CreateUI("ScrollView", canvasObject->GetTransform());
    view = viewObject->GetRectTransform();
    view->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600.0f, options.viewHeight});
    viewObject->AddComponent<engine::Image>();
    viewObject->AddComponent<engine::RectMask2D>();
    engine::GameObject* contentObject = engine::GameObject::CreateUI("Content", view);
    content = contentObject->GetRectTransform();
    content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    scroll = viewObject->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    const float markerOffset = kRowHeight * static_cast<float>(options.buffer);
    engine::GameObject* top = engine::GameObject::CreateUI("TopCheck", view);
    top->GetRectTransform()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, markerOffset}, {10, 10});
    engine::GameObject* bottom = engine::GameObject::CreateUI("BottomCheck", view);
    bottom->GetRectTransform()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, -markerOffset}, {10, 10});

    list = viewObject->AddComponent<VexoVerticalScrollRectPoolController>();
    list->SetSceneReferences({scroll, content, top->GetTransform(), bottom->GetTransform()});
    list->_scrollItemPrefab = kCellPrefab;
    list->_itemSize = kItemSize;
    list->_itemSpacing = kItemSpacing;
    list->_itemSizePerColumn = options.perRow;
    list->_groupBufferSize = options.buffer;
    list->_groupShowOffset = options.showOffset;
    list->_isConsecutiveLayout = options.zigzag;
    list->_topPadding = kTopPadding;
    list->_bottomPadding = kBottomPadding;
    list->_leftPadding = kLeftPadding;
  }

  // The cells in the list's order.
  std::vector<TestScrollCell*> Cells() const {
    std::vector<TestScrollCell*> out;
    for (engine::RectTransform* rt : list->GetPoolItems())
      out.push_back(rt->GetGameObject()->GetComponent<TestScrollCell>());
    return out;
  }
  // The bound indexes, in the list's order.
  std::vector<int> Indexes() const {
    std::vector<int> out;
    for (TestScrollCell* cell : Cells()) out.push_back(cell->index);
    return out;
  }
  // A fling: the view keeps moving the content by `rowsPerFrame` rows a frame (60 frames a second)
  // until stopped. Positive scrolls towards later entries.
  void Fling(float rowsPerFrame) {
    scroll->SetDecelerationRate(1.0f);
    scroll->SetVelocity({0.0f, rowsPerFrame * kRowHeight * 60.0f});
  }

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* view = nullptr;
  engine::RectTransform* content = nullptr;
  VexoVerticalScrollRectPoolController* list = nullptr;
};

}  // namespace testing_support
