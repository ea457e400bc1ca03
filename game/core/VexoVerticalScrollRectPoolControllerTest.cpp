/*
 * Checks the recycled list from outside: which entries its cells show, where they stand and how
 * many exist. Most tests build a scene, step once so that the list has started, call Setup, and
 * then scroll by a fling, a finger or a direct change of position. A shared helper then compares
 * each cell's place with its entry and looks for gaps among the rows in view. Cell counts are
 * taken over the whole engine, so cells left behind or created while scrolling would show up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ScrollPoolTestSupport.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using namespace testing_support;
using engine::Vec2;
using testing_support::HeadlessWorld;

namespace {

constexpr int kTenMillion = 10000000;

int CellObjectCount() {
  return static_cast<int>(engine::Engine::Instance().FindObjectsOfType<TestScrollCell>(true).size());
}

// Every cell stands where its entry belongs, and every row that shows in the view (within the
// entries) has its cells there.
void ExpectVisibleRowsBound(ScrollPoolScene& scene, int perRow, int totalGroups) {
  // Integer division gives the row, and it holds for zigzag rows too, since they reorder entries
  // only within a row. Recycled cells are placed relative to a neighbour, so comparing with the
  // height computed from the row number would reveal an offset that builds up over many moves.
  std::map<int, int> cellsPerRow;
  for (TestScrollCell* cell : scene.Cells()) {
    const int row = cell->index / perRow;
    const Vec2 at = cell->GetGameObject()->GetRectTransform()->GetAnchoredPosition();
    EXPECT_FLOAT_EQ(at.y, -(kItemSize.y * 0.5f + kItemSpacing.y + kRowHeight * static_cast<float>(row)))
        << "entry " << cell->index;
    ++cellsPerRow[row];
  }
  const float scrolled = scene.content->GetAnchoredPosition().y;
  const float viewHeight = engine::RectLayout::GetSize(scene.view).y;
  // A view pulled above the top would give a negative row, so it is held at 0; the last row is
  // held at the end of the list in the same way.
  const int first = std::max(0, static_cast<int>(scrolled / kRowHeight));
  const int last = std::min(totalGroups - 1, static_cast<int>((scrolled + viewHeight) / kRowHeight));
  // Reading a missing key from the map yields 0, so an absent row fails here, and a row shown
  // twice fails with a count that is too high.
  for (int row = first; row <= last; ++row) EXPECT_EQ(cellsPerRow[row], perRow) << "row " << row;
}

TEST(VexoVerticalScrollRectPoolControllerTest, TenMillionEntriesKeepTwoBuffersAndTheVisibleRowsWhileScrolling) {
  HeadlessWorld world;
  ScrollPoolScene scene({.viewHeight = 800, .perRow = 1, .buffer = 2});
  world.Step();
  scene.list->Setup(0, kTenMillion);
  world.Step();
  EXPECT_EQ(scene.list->TotalGroupSize(), kTenMillion);
  EXPECT_EQ(scene.list->VisibleGroupSize(), 8);
  EXPECT_EQ(CellObjectCount(), 2 * 2 + 8);
  EXPECT_EQ(scene.Indexes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // The comparison allows a few float steps, and near a billion units neighbouring floats are at
  // least 64 apart. The margins are pinned down by the test with ten entries, where the height is
  // small.
  EXPECT_FLOAT_EQ(engine::RectLayout::GetSize(scene.content).y,
                  kTenMillion * kRowHeight + kTopPadding + kBottomPadding);

  // A long fling forwards, one row a frame, then back: the same twelve cells are bound anew.
  scene.Fling(1.0f);
  world.Step(1500);
  EXPECT_NEAR(scene.content->GetAnchoredPosition().y, 1500 * kRowHeight, 2 * kRowHeight);
  ExpectVisibleRowsBound(scene, 1, kTenMillion);
  scene.Fling(-1.0f);
  world.Step(700);
  scene.scroll->StopMovement();
  world.Step();
  ExpectVisibleRowsBound(scene, 1, kTenMillion);
  // The count and the index span agree at 12 after moves in both directions, so rows were reused
  // and the two indexes moved together.
  EXPECT_EQ(CellObjectCount(), 12);
  EXPECT_EQ(scene.list->BottomGroupIndex() - scene.list->TopGroupIndex() + 1, 12);
}

TEST(VexoVerticalScrollRectPoolControllerTest, ADragAndItsFlingOnTheRealTouchPathRecycleRows) {
  HeadlessWorld world;
  ScrollPoolScene scene({.viewHeight = 800, .perRow = 1, .buffer = 2});
  world.Step();
  scene.list->Setup(0, 1000);
  world.Step();
  const Vec2 from{540, 700};
  engine::Input::PressFinger(0, from);
  world.Step();
  for (int i = 1; i <= 20; ++i) {
    // The finger goes 30 further each frame, 20 × 30 = 600 in all, and is then let go while
    // moving; the three seconds after the release leave time for the fling.
    engine::Input::MoveFinger(0, from + Vec2(0, 30.0f * static_cast<float>(i)));
    world.Step();
  }
  engine::Input::ReleaseFinger(0);
  world.StepSeconds(3);
  EXPECT_GT(scene.content->GetAnchoredPosition().y, 6 * kRowHeight);
  EXPECT_GT(scene.list->TopGroupIndex(), 0);
  ExpectVisibleRowsBound(scene, 1, 1000);
  EXPECT_EQ(CellObjectCount(), 12);
}

TEST(VexoVerticalScrollRectPoolControllerTest, TenEntriesInRowsOfThreeGiveThreeRowsAndTheTenthIsNeverShown) {
  HeadlessWorld world;
  ScrollPoolScene scene({.viewHeight = 100, .perRow = 3, .buffer = 1});
  world.Step();
  // 10 / 3 gives 3 rows, so entry 9 would need a fourth. One row is visible and the buffer is 1,
  // so Setup already creates rows 0 to 2, and the bottom index equals the last row, which rules
  // out any move down.
  scene.list->Setup(0, 10);
  world.Step();
  EXPECT_EQ(scene.list->TotalGroupSize(), 3);
  EXPECT_FLOAT_EQ(engine::RectLayout::GetSize(scene.content).y, 3 * kRowHeight + kTopPadding + kBottomPadding);
  std::set<int> everBound;
  scene.Fling(0.25f);
  for (int i = 0; i < 120; ++i) {
    world.Step();
    // Collected on each frame, because an entry bound for a short time would be missed by a single
    // look at the end.
    for (int index : scene.Indexes()) everBound.insert(index);
  }
  EXPECT_EQ(everBound, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(VexoVerticalScrollRectPoolControllerTest, AConsecutiveLayoutZigzagsAlsoInRecycledRows) {
  HeadlessWorld world;
  ScrollPoolScene scene({.viewHeight = 800, .perRow = 3, .buffer = 2, .zigzag = true});
  world.Step();
  scene.list->Setup(0, 300);
  world.Step();
  // The entries of a row from left to right.
  auto rowLeftToRight = [&](int row) {
    std::vector<std::pair<float, int>> cells;
    for (TestScrollCell* cell : scene.Cells()) {
      if (cell->index / 3 == row)
        cells.push_back({cell->GetGameObject()->GetRectTransform()->GetAnchoredPosition().x, cell->index});
    }
    // Pairs sort by their first member, the horizontal position, so the entries come out from left
    // to right whatever order the cells were created in.
    std::sort(cells.begin(), cells.end());
    std::vector<int> out;
    for (const auto& c : cells) out.push_back(c.second);
    return out;
  };
  EXPECT_EQ(rowLeftToRight(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(rowLeftToRight(1), (std::vector<int>{5, 4, 3}));
  // The row is centred: columns one column width apart around the middle.
  for (TestScrollCell* cell : scene.Cells()) {
    const float x = cell->GetGameObject()->GetRectTransform()->GetAnchoredPosition().x;
    EXPECT_TRUE(x == -210.0f || x == 0.0f || x == 210.0f) << x;
  }
  scene.Fling(1.0f);
  world.Step(15);
  scene.scroll->StopMovement();
  world.Step();
  const int row =
      scene.list->BottomGroupIndex() % 2 == 1 ? scene.list->BottomGroupIndex() : scene.list->BottomGroupIndex() - 1;
  // Setup creates rows 0 to 11 here, so an odd row of 13 or more, and the even one before it, must
  // have been recycled. For row 13 the zigzag gives 41, 40, 39, and row 12 gives 36, 37, 38.
  ASSERT_GE(row, 13);
  EXPECT_EQ(rowLeftToRight(row), (std::vector<int>{row * 3 + 2, row * 3 + 1, row * 3}));
  EXPECT_EQ(rowLeftToRight(row - 1), (std::vector<int>{row * 3 - 3, row * 3 - 2, row * 3 - 1}));
}

TEST(VexoVerticalScrollRectPoolControllerTest, CellsAnchoredAtTheLeftStartAfterTheLeftMargin) {
  HeadlessWorld world;
  ScrollPoolScene scene({.perRow = 3, .cellAnchor = {0, 1}});
  world.Step();
  scene.list->Setup(0, 30);
  std::set<float> xs;
  for (TestScrollCell* cell : scene.Cells())
    xs.insert(cell->GetGameObject()->GetRectTransform()->GetAnchoredPosition().x);
  // Half the cell width of 200 gives the first 100, and each further column adds 200 + 10.
  EXPECT_EQ(xs, (std::set<float>{kLeftPadding + 100.0f, kLeftPadding + 310.0f, kLeftPadding + 520.0f}));
}

TEST(VexoVerticalScrollRectPoolControllerTest, TheViewOpensAtTheStartEntryOrAtTheBottomWithinTheLastThreeRows) {
  struct Case {
    int start;
    int offset;
    bool atBottom;
  };
  // With 8 rows in view and a buffer of 2, 100 rows give a largest snap of 100 - 8 - 1 + 2 = 93
  // and open at the bottom from row 97. Start 96 is therefore held at 93, and so is start 99 with
  // offset 5, which counts as row 94. Start 500 uses 1000 rows and opens at 498.
  const Case cases[] = {{500, 2, false}, {0, 0, false}, {96, 0, false}, {97, 0, true}, {99, 0, true}, {99, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start) + " offset " + std::to_string(c.offset));
    HeadlessWorld world;
    const int total = c.start >= 100 ? 1000 : 100;
    ScrollPoolScene scene({.viewHeight = 800, .perRow = 1, .buffer = 2, .showOffset = c.offset});
    world.Step();
    scene.list->Setup(c.start, total);
    const float contentHeight = total * kRowHeight + kTopPadding + kBottomPadding;
    // Read before a step, so this is the position that Setup itself left.
    const float y = scene.content->GetAnchoredPosition().y;
    if (c.atBottom) {
      EXPECT_NEAR(y, contentHeight - 800.0f, 0.5f);
      EXPECT_NEAR(scene.scroll->GetVerticalNormalizedPosition(), 0.0f, 1e-4f);
    } else {
      // The start entry's row stands `offset` rows below the top of the view (more when the view
      // would open past the end), and its cell exists.
      const int snap = std::min(c.start - c.offset, total - 8 - 1 + 2);
      EXPECT_FLOAT_EQ(y, kRowHeight * static_cast<float>(snap));
      const std::vector<int> indexes = scene.Indexes();
      EXPECT_NE(std::find(indexes.begin(), indexes.end(), c.start), indexes.end());
      TestScrollCell* startCell = nullptr;
      for (TestScrollCell* cell : scene.Cells()) {
        if (cell->index == c.start) startCell = cell;
      }
      ASSERT_NE(startCell, nullptr);
      const engine::Rect viewRect = engine::RectLayout::GetWorldRect(scene.view);
      const engine::Rect cellRect = engine::RectLayout::GetWorldRect(startCell->GetGameObject()->GetRectTransform());
      // A cell's top lies one spacing below the start of its row. Start 500 with snap 498 is
      // therefore two row heights plus the spacing below the top of the view.
      EXPECT_NEAR(viewRect.Max().y - cellRect.Max().y, kItemSpacing.y + kRowHeight * static_cast<float>(c.start - snap),
                  0.5f);
    }
    world.Step();
    ExpectVisibleRowsBound(scene, 1, total);
  }
}

TEST(VexoVerticalScrollRectPoolControllerTest, AViewStandingStillMovesNoRows) {
  HeadlessWorld world;
  ScrollPoolScene scene;
  world.Step();
  scene.list->Setup(0, 1000);
  world.Step();
  const std::vector<int> before = scene.Indexes();
  // The content is moved by five rows without any velocity: a value change, but no scrolling.
  scene.content->SetAnchoredPosition({0, 5 * kRowHeight});
  // Gives the scroll view frames in which to report the new position; with velocity 0 the handler
  // takes neither of its branches.
  world.Step(3);
  EXPECT_EQ(scene.scroll->GetVelocity().y, 0.0f);
  EXPECT_EQ(scene.Indexes(), before);
  EXPECT_EQ(scene.list->TopGroupIndex(), 0);
}

TEST(VexoVerticalScrollRectPoolControllerTest, SetupTwiceWithoutClearKeepsTheOldCellsAndClearRemovesThemAll) {
  HeadlessWorld world;
  ScrollPoolScene scene;
  world.Step();
  scene.list->Setup(0, 1000);
  const std::vector<TestScrollCell*> first = scene.Cells();
  scene.list->Setup(0, 1000);
  world.Step();
  EXPECT_EQ(CellObjectCount(), 24);
  const std::vector<TestScrollCell*> both = scene.Cells();
  // Compares just as many cells as the first call made, so it shows that they still come first, in
  // the same order, with the second set after them.
  EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin()));

  scene.list->Clear();
  world.Step();
  EXPECT_EQ(CellObjectCount(), 0);
  EXPECT_TRUE(scene.list->GetPoolItems().empty());
  scene.Fling(1.0f);  // with no cells the recycling does nothing
  world.Step(30);
  EXPECT_EQ(world.CountLog(engine::LogType::Exception), 0);
  EXPECT_EQ(world.CountLog(engine::LogType::Error), 0);
}

TEST(VexoVerticalScrollRectPoolControllerTest, CellsPerRowBelowOneAreLoggedAndTakenAsOne) {
  HeadlessWorld world;
  ScrollPoolScene scene({.perRow = 0});
  world.Step();
  scene.list->Setup(3, kTenMillion);
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "0 cells per row is below 1; 1 is used"), 1);
  // The total equals the number of entries because the divisor is taken as 1; the raw setting of 0
  // would divide by zero.
  EXPECT_EQ(scene.list->TotalGroupSize(), kTenMillion);
  EXPECT_EQ(CellObjectCount(), 12);
  scene.Fling(1.0f);
  world.Step(50);
  ExpectVisibleRowsBound(scene, 1, kTenMillion);
}

TEST(VexoVerticalScrollRectPoolControllerTest, WithoutATemplateOrARowHeightNothingIsBuilt) {
  HeadlessWorld world;
  ScrollPoolScene missingTemplate;
  missingTemplate.list->_scrollItemPrefab = "Tests/NoSuchCell";
  ScrollPoolScene flatRows;
  flatRows.list->_itemSize = {200, 0};
  flatRows.list->_itemSpacing = {10, 0};
  world.Step();
  missingTemplate.list->Setup(0, 100);
  flatRows.list->Setup(0, 100);
  world.Step();
  EXPECT_EQ(CellObjectCount(), 0);
  // One error comes from each list: the unknown template, and a row height of 0 + 0. The flat list
  // keeps a positive width, so the height alone stops it.
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "the list is not built"), 2);
}

}  // namespace
