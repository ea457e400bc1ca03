// The layout pass lays out again only what changed: after any change, what it leaves (the nodes
// drawn and hit-tested, and the rectangles' poses) is what a pass over everything gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace testing_support;

// A list of rows in a masked view; each row lays out a label and two cells with a badge each, and
// the list fits its height to the rows.
struct Screen {
  Canvas* canvas = nullptr;
  RectTransform* view = nullptr;
  RectTransform* list = nullptr;
  // rows[r] and labels[r] belong together. In each row child 0 is the label and children 1 and 2
  // are the cells; the changes in the test reach them by these indexes.
  std::vector<RectTransform*> rows;
  std::vector<Text*> labels;

  Screen() {
    canvas = MakeCanvas();
    // The anchors span the whole canvas, so the negative size delta makes the view that much
    // smaller than the canvas and lets it follow a change of the screen's size.
    view = MakeRect("View", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -400});
    view->GetGameObject()->AddComponent<Image>();
    view->GetGameObject()->AddComponent<RectMask2D>();
    // Hangs from the view's top edge with its pivot there, so the list grows downwards when the
    // fitter changes its height.
    list = MakeRect("List", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(10);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    // The height comes from the rows: six of 120 with five gaps of 10 make 770. A change in one
    // row therefore has to travel up to the list and then back down to the rows below it.
    list->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int r = 0; r < 6; ++r) {
      RectTransform* row = MakeRect("Row" + std::to_string(r), list, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      auto* rowLayout = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
      rowLayout->SetChildControlWidth(true);
      rowLayout->SetChildControlHeight(true);
      row->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(120);
      // The label is a cell of its own: its text sets its width in the row.
      GameObject* label = GameObject::CreateUI("Label", row);
      labels.push_back(label->AddComponent<Text>());
      labels.back()->SetText("Level " + std::to_string(r + 1));
      for (int c = 0; c < 2; ++c) {
        Image* cell = MakeImage("Cell" + std::to_string(c), row, {0, 0}, {100, 100});
        // No layout group arranges the badge, so it keeps the size and place set by code and moves
        // only along with its cell.
        GameObject::CreateUI("Badge", cell->GetTransform())->GetRectTransform()->SetSizeDelta({40, 40});
      }
      rows.push_back(row);
    }
  }
};

// One line of text per node, in the order of the node list. Equality compares the lines in turn,
// so a changed order counts as a difference just as a changed value does.
struct Snapshot {
  std::vector<std::string> nodes;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s;
  for (const UiNode& n : UiSystem::Current().Nodes()) {
    // The transform's position is recorded beside the node's own rectangle, so a node that is
    // right over a stale pose, or the reverse, still shows up.
    const Vec3 p = n.rect->GetPosition();
    char line[256];
    // Rounding hides differences too small to matter: three decimals for places and sizes, two for
    // alpha, one for the clip. Of the clip rectangle only the vertical extent is recorded.
    std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f %.3f @%.3f,%.3f a%.2f c%d %.1f %.1f %d g%d",
                  n.gameObject->GetName().c_str(), n.worldRect.x, n.worldRect.y, n.worldRect.width, n.worldRect.height,
                  p.x, p.y, n.alpha, n.clipped ? 1 : 0, n.clipRect.y, n.clipRect.height, n.blocksRaycasts ? 1 : 0,
                  n.graphic != nullptr ? 1 : 0);
    s.nodes.emplace_back(line);
  }
  return s;
}

// Each change runs on a new screen that has already settled. The state the ordinary passes leave
// is recorded, then everything is laid out again and the two records must match. The expected
// state is thus computed and not written down, so a new kind of change needs only one more entry
// in the table.
TEST(LayoutChangeTest, AfterEachChangeThePassLeavesWhatAFullPassGives) {
  // clang-format off
  const std::vector<std::pair<std::string, std::function<void(Screen&)>>> changes = {
      {"a label's text", [](Screen& s) { s.labels[2]->SetText("A much longer label that needs more room"); }},
      {"a row hidden", [](Screen& s) { s.rows[1]->GetGameObject()->SetActive(false); }},
      {"a row shown again", [](Screen& s) {
         s.rows[1]->GetGameObject()->SetActive(false);
         // A pass has to see the row hidden; without it, hiding and showing would cancel out
         // before any layout ran.
         UiSystem::Current().UpdateLayout();
         s.rows[1]->GetGameObject()->SetActive(true);
       }},
      {"a row's preferred height", [](Screen& s) { s.rows[3]->GetGameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(300); }},
      {"the list scrolled", [](Screen& s) { s.list->SetAnchoredPosition({0, 250}); }},
      {"the view resized", [](Screen& s) { s.view->SetSizeDelta({-300, -600}); }},
      {"a cell moved to another row", [](Screen& s) { s.rows[0]->GetChild(1)->SetParent(s.rows[4], false); }},
      {"a cell moved first among its siblings", [](Screen& s) { s.rows[2]->GetChild(2)->SetAsFirstSibling(); }},
      {"a row destroyed", [](Screen& s) { Destroy(s.rows[5]->GetGameObject()); }},
      {"the whole screen destroyed", [](Screen& s) { Destroy(s.canvas->GetGameObject()); }},
      {"a row's label destroyed alone", [](Screen& s) { Destroy(s.labels[3]); }},
      {"a cell added", [](Screen& s) { MakeImage("NewCell", s.rows[2], {0, 0}, {100, 100}); }},
      {"a group faded", [](Screen& s) { s.rows[2]->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
      {"a group's alpha changed", [](Screen& s) {
         auto* group = s.rows[2]->GetGameObject()->AddComponent<CanvasGroup>();
         // Lets a pass take in the new group first, so what follows tests a change to a known
         // group and not its arrival.
         UiSystem::Current().UpdateLayout();
         group->SetAlpha(0.25f);
         group->SetBlocksRaycasts(false);
       }},
      {"a layout setting", [](Screen& s) { s.list->GetGameObject()->GetComponent<VerticalLayoutGroup>()->SetSpacing(40); }},
      {"a cell's image disabled", [](Screen& s) { s.rows[1]->GetChild(1)->GetGameObject()->GetComponent<Image>()->SetEnabled(false); }},
      {"a cell's image destroyed alone", [](Screen& s) { Destroy(s.rows[4]->GetChild(2)->GetGameObject()->GetComponent<Image>()); }},
      {"a row's layout group disabled", [](Screen& s) { s.rows[3]->GetGameObject()->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); }},
      {"a row taken off the screen, then its cell's image disabled", [](Screen& s) {
         // The row leaves the canvas before its image changes, so the second change happens in a
         // tree that is no longer on the screen.
         s.rows[2]->SetParent(nullptr, true);
         s.rows[2]->GetChild(1)->GetGameObject()->GetComponent<Image>()->SetEnabled(false);
       }},
      {"the screen resized", [](Screen&) { engine::Screen::SetSize(720, 1280); }},
      {"a badge moved by code", [](Screen& s) { s.rows[0]->GetChild(1)->GetChild(0)->SetLocalPosition({15, 5, 0}); }},
      {"a badge resized", [](Screen& s) { s.rows[4]->GetChild(2)->GetChild(0)->GetGameObject()->GetRectTransform()->SetSizeDelta({70, 20}); }},
  };
  // clang-format on
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    testing_support::HeadlessWorld world;
    // The struct above, which hides engine::Screen here; the entry that resizes the screen has to
    // qualify the name for that reason.
    Screen screen;
    // Settles the first layout, so the change meets finished results and is not swallowed by the
    // initial pass over everything.
    world.Step(2);
    change(screen);
    world.Step(2);  // destroyed objects are freed, every pass settles
    // Must be taken before the forced pass, which replaces the state being checked.
    const Snapshot incremental = Take();
    UiSystem::Current().SetScreenSafeArea(std::nullopt);  // lays out everything
    UiSystem::Current().UpdateLayout();
    EXPECT_EQ(incremental, Take());
  }
}

// Nothing changed: the pass keeps the nodes and writes nothing.
TEST(LayoutChangeTest, AnUnchangedScreenIsNotLaidOutAgain) {
  testing_support::HeadlessWorld world;
  Screen screen;
  world.Step(2);
  // A rectangle that was moved and put back would look the same in a snapshot, so the change
  // counts are kept as well.
  std::vector<std::uint64_t> changes;
  for (const UiNode& n : UiSystem::Current().Nodes()) changes.push_back(n.rect->ChangeCount());
  const Snapshot before = Take();
  world.Step(5);
  EXPECT_EQ(before, Take());
  std::size_t i = 0;
  // Counts are paired by position in the list, which relies on the same nodes standing in the same
  // order, as the snapshot comparison expects.
  for (const UiNode& n : UiSystem::Current().Nodes()) EXPECT_EQ(n.rect->ChangeCount(), changes[i++]);
}

}  // namespace
