/*
 * Checks the layout groups by building small trees, stepping a headless world so that the layout
 * pass runs, and comparing the resulting world rectangles. World y grows upwards from the bottom
 * of the screen while the groups measure from the top. Expected y values under a container at the
 * screen's top are therefore 1920 less the offset from the top, less the height. Cases in a table
 * each get a new world, so no layout carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using namespace testing_support;

namespace {

// A container whose bottom-left corner is at the screen's origin, so world rects read as offsets.
RectTransform* Container(Canvas* canvas, Vec2 size) {
  return MakeRect("Container", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, size);
}

// The centred anchors are only a starting point: a group that arranges the child replaces them.
// The size matters on an axis where the group does not control it.
RectTransform* Child(RectTransform* parent, const std::string& name, Vec2 size) {
  return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
}

// Sets widths only; the heights stay at -1, which leaves the child's own.
LayoutElement* Element(RectTransform* rt, float minW, float prefW, float flexW) {
  auto* e = rt->GetGameObject()->AddComponent<LayoutElement>();
  e->SetMinWidth(minW);
  e->SetPreferredWidth(prefW);
  e->SetFlexibleWidth(flexW);
  return e;
}

Rect World(RectTransform* rt) { return RectLayout::GetWorldRect(rt); }

TEST(LayoutGroupTest, VerticalListWithAFitterStacksItsRows) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  // Top-left anchors and pivot keep the top edge at 1920 while the fitter raises the height from
  // 0.
  RectTransform* content = MakeRect("Content", canvas->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 0});
  auto* list = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the expected values show: rows start at x 5 and are
  // 600 - 5 = 595 wide, with 10 above the first and 20 below the last.
  list->SetPadding({5, 0, 10, 20});
  list->SetSpacing(4);
  list->SetChildControlWidth(true);
  list->SetChildForceExpandHeight(false);
  content->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
      ContentSizeFitter::FitMode::PreferredSize);
  RectTransform* a = Child(content, "A", {100, 100});
  // Tall enough that counting it by mistake would plainly spoil the total.
  RectTransform* hidden = Child(content, "Hidden", {100, 500});
  hidden->GetGameObject()->SetActive(false);
  RectTransform* b = Child(content, "B", {100, 50});
  // Stands between B and C in the child order, so any room or spacing given to it would push C
  // down.
  RectTransform* loose = Child(content, "Loose", {10, 10});
  loose->SetAnchoredPosition({1, 2});
  loose->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  RectTransform* c = Child(content, "C", {100, 80});
  world.Step();

  EXPECT_FLOAT_EQ(RectLayout::GetSize(content).y, 10 + 100 + 4 + 50 + 4 + 80 + 20);
  const float top = 1920;
  // Offsets from the top: A at 10, B at 10 + 100 + 4 = 114, C at 114 + 50 + 4 = 168.
  EXPECT_EQ(World(a), Rect(5, top - 10 - 100, 595, 100));
  EXPECT_EQ(World(b), Rect(5, top - 114 - 50, 595, 50));
  EXPECT_EQ(World(c), Rect(5, top - 168 - 80, 595, 80));
  EXPECT_EQ(loose->GetAnchoredPosition(), Vec2(1, 2));

  // A row that appears takes its place and grows the list.
  hidden->GetGameObject()->SetActive(true);
  world.Step();
  // The hidden row adds its 500 and one more gap of 4 to the earlier 268, giving 772.
  EXPECT_FLOAT_EQ(RectLayout::GetSize(content).y, 268 + 500 + 4);
  EXPECT_EQ(World(b).y, top - 10 - 100 - 4 - 500 - 4 - 50);
}

TEST(LayoutGroupTest, HorizontalRowSharesSpaceByPreferredAndFlexibleSizes) {
  struct RowCase {
    const char* name;
    float width;
    bool expand;
    float aWidth, bWidth, bX;
  };
  // A has minimum 50, preferred 100, flexible 0; B has 50, 200 and 1. At 1000 the preferred sizes
  // leave 700: B takes it all, or with forced expansion each takes 350. At 200 the row lies
  // halfway between the minimum total of 100 and the preferred total of 300, so each child gets
  // half of its own range: 75 and 125. At 80 both stay at 50 and the row overflows.
  const RowCase cases[] = {
      {"room to spare goes to the flexible child", 1000, false, 100, 900, 100},
      {"forced expansion shares the surplus evenly", 1000, true, 450, 550, 450},
      {"too little room shrinks towards the minimums", 200, false, 75, 125, 75},
      {"below the minimums nothing shrinks further", 80, false, 50, 50, 50},
  };
  for (const RowCase& rc : cases) {
    HeadlessWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* row = Container(canvas, {rc.width, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(rc.expand);
    RectTransform* a = Child(row, "A", {10, 10});
    // These widths take the place of the 10 the child was made with.
    Element(a, 50, 100, 0);
    RectTransform* b = Child(row, "B", {10, 10});
    Element(b, 50, 200, 1);
    world.Step();
    SCOPED_TRACE(rc.name);
    EXPECT_NEAR(World(a).width, rc.aWidth, 1e-3f);
    EXPECT_NEAR(World(b).width, rc.bWidth, 1e-3f);
    EXPECT_NEAR(World(b).x, rc.bX, 1e-3f);
    EXPECT_NEAR(World(a).height, 100, 1e-3f);  // height controlled and expanded
  }
}

TEST(LayoutGroupTest, ChildAlignmentPlacesChildrenThatKeepTheirSize) {
  struct AlignCase {
    TextAnchor alignment;
    float firstX, firstY;  // of the first child's bottom-left corner
  };
  // The two children take 200 of 1000 across and 100 of 300 down, leaving 800 and 200 to align.
  // The centre takes half of each, 400 and 100. The upper row has y 200 because y is measured from
  // the bottom.
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0, 200},
      {TextAnchor::MiddleCenter, 400, 100},
      {TextAnchor::LowerRight, 800, 0},
  };
  for (const AlignCase& ac : cases) {
    HeadlessWorld world;
    Canvas* canvas = MakeCanvas();
    RectTransform* row = Container(canvas, {1000, 300});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // With expansion off the surplus stays outside the children, so the alignment alone decides
    // where they start.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(ac.alignment);
    RectTransform* first = Child(row, "First", {100, 100});
    RectTransform* second = Child(row, "Second", {100, 100});
    world.Step();
    SCOPED_TRACE(static_cast<int>(ac.alignment));
    EXPECT_EQ(World(first), Rect(ac.firstX, ac.firstY, 100, 100));
    EXPECT_EQ(World(second), Rect(ac.firstX + 100, ac.firstY, 100, 100));
  }
}

TEST(LayoutGroupTest, GridFillsCellsFromItsStartCorner) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* grid = MakeRect("Grid", canvas->GetTransform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 0});
  auto* layout = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
  layout->SetCellSize({100, 50});
  layout->SetSpacing({10, 5});
  layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  layout->SetConstraintCount(3);
  grid->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<RectTransform*> cells;
  // Seven cells in three columns need three rows. The cells are made 1 by 1, so a rectangle of 100
  // by 50 can only come from the grid.
  for (int i = 0; i < 7; ++i) cells.push_back(Child(grid, "Cell" + std::to_string(i), {1, 1}));
  world.Step();
  EXPECT_FLOAT_EQ(RectLayout::GetSize(grid).y, 3 * 50 + 2 * 5);
  EXPECT_EQ(World(cells[0]), Rect(0, 1920 - 50, 100, 50));
  // Steps are 110 across and 55 down. Cell 4 is the second in the second row, and cell 6 opens the
  // third row at 110 from the top.
  EXPECT_EQ(World(cells[4]), Rect(110, 1920 - 55 - 50, 100, 50));
  EXPECT_EQ(World(cells[6]), Rect(0, 1920 - 110 - 50, 100, 50));

  layout->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
  world.Step();
  // The first cell now takes the last column and last row: 2 * 110 = 220 across, 2 * 55 = 110
  // down. The block of cells itself stays at the left, so the 80 spare units of the 400 do not
  // shift it.
  EXPECT_EQ(World(cells[0]), Rect(220, 1920 - 110 - 50, 100, 50));

  // Flexible: as many columns as fit, filled by columns when the start axis is vertical.
  layout->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
  layout->SetConstraint(GridLayoutGroup::Constraint::Flexible);
  layout->SetStartAxis(GridLayoutGroup::Axis::Vertical);
  // The fitter would otherwise overwrite the height set next, which is what decides the number of
  // rows.
  grid->GetGameObject()->GetComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::Unconstrained);
  // Two rows need 2 * 50 + 5 = 105. Filling by columns puts cell 1 below cell 0 and cell 2 at the
  // top of the next column.
  grid->SetSizeDelta({400, 105});  // two rows fit
  world.Step();
  EXPECT_EQ(World(cells[1]), Rect(0, 1920 - 55 - 50, 100, 50));
  EXPECT_EQ(World(cells[2]), Rect(110, 1920 - 50, 100, 50));
}

TEST(LayoutGroupTest, TextsSizeToTheirContent) {
  HeadlessWorld world;
  // Sizes by the estimate, which stands in when no font is installed.
  UiSystem::Current().SetTextMeasurer(&UiSystem::EstimateTextSize);
  Canvas* canvas = MakeCanvas();
  RectTransform* label = Container(canvas, {10, 10});
  auto* text = label->GetGameObject()->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("Hello");
  auto* fitter = label->GetGameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  world.Step();
  EXPECT_EQ(RectLayout::GetSize(label), Vec2(50, 20));  // the estimate: half an em a letter

  text->SetText("关卡12");
  world.Step();
  // At size 20 the two Chinese characters count a full em each and the digits half: 2 * 20 + 2 *
  // 10 = 60.
  EXPECT_EQ(RectLayout::GetSize(label), Vec2(60, 20));

  // Fixed width, height fitted: the text wraps at spaces.
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
  // Eleven letters would need 110, so the text breaks at its space into two lines of 50, each 20
  // high.
  label->SetSizeDelta({60, 0});
  text->SetText("Hello world");
  world.Step();
  EXPECT_EQ(RectLayout::GetSize(label).y, 40);
  text->SetText("one\ntwo\nthree");
  world.Step();
  // The line breaks in the text give three lines, and the widest, 50, still fits in 60.
  EXPECT_EQ(RectLayout::GetSize(label).y, 60);

  // Another measurer replaces the estimate.
  UiSystem::Current().SetTextMeasurer(
      [](const Text& t, float) { return Vec2(7.0f * static_cast<float>(t.GetText().size()), 33); });
  // Nothing but the measurer has changed, so this step shows that replacing it is enough to have
  // texts measured again.
  world.Step();
  EXPECT_EQ(RectLayout::GetSize(label).y, 33);
  // The text is 13 bytes long, its two line breaks included.
  EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 7.0f * 13);
}

TEST(LayoutGroupTest, TextsAreMeasuredWithTheGameFont) {
  HeadlessWorld world;
  const FontFace* face = FontLibrary::Text();
  // Stops the test here, since the face is dereferenced below.
  ASSERT_NE(face, nullptr) << "scripts/setup installs the game's font";
  Canvas* canvas = MakeCanvas();
  RectTransform* label = Container(canvas, {10, 10});
  auto* text = label->GetGameObject()->AddComponent<Text>();
  text->SetFontSize(40);
  text->SetText("Wii 关卡");
  auto* fitter = label->GetGameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  world.Step();
  // An infinite width rules out wrapping, as for a label whose width is fitted to its text.
  const Vec2 drawn = TextLayout::Measure(*face, "Wii 关卡", 40, std::numeric_limits<float>::infinity(), true);
  EXPECT_EQ(RectLayout::GetSize(label), drawn);
  // Shows that the match above comes from the font: had the layout used the estimate, the sizes
  // would differ.
  EXPECT_NE(drawn, UiSystem::EstimateTextSize(*text, std::numeric_limits<float>::infinity()));
}

}  // namespace
