#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using namespace testing_support;

namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> names;
  for (GameObject* go : objects) names.push_back(go->GetName());
  return names;
}

std::vector<std::string> HitsAt(Vec2 p) {
  UiSystem::Current().UpdateLayout();
  return Names(UiSystem::Current().RaycastAll(p));
}

const Vec2 kCentre{540, 960};

TEST(HitTestTest, LaterSiblingsChildrenAndHigherCanvasesAreOnTop) {
  HeadlessWorld world;
  Canvas* back = MakeCanvas("Back", 5);
  Canvas* front = MakeCanvas("Front", 10);
  Canvas* camera = MakeCanvas("CameraCanvas", 100);
  camera->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  MakeImage("CameraImage", camera->GetTransform(), {0, 0}, {50, 50});
  Image* a = MakeImage("A", back->GetTransform(), {0, 0}, {300, 300});
  MakeImage("B", back->GetTransform(), {100, 0}, {300, 300});
  MakeImage("AChild", a->GetTransform(), {0, 0}, {50, 50});
  MakeImage("FrontImage", front->GetTransform(), {-100, 0}, {100, 100});

  // Front canvas (order 10) over back (order 5) over the camera canvas despite its order 100;
  // in the back canvas B (later sibling) over A's child over A.
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"B", "AChild", "A", "CameraImage"}));
  EXPECT_EQ(HitsAt({440, 960}), (std::vector<std::string>{"FrontImage", "A"}));
  EXPECT_EQ(HitsAt({750, 960}), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(HitsAt({100, 100}).empty());

  // Raising the back canvas above the front one swaps them.
  back->SetSortingOrder(20);
  EXPECT_EQ(HitsAt({440, 960}).front(), "A");
  // Moving A to the end of its siblings puts it (and its child) over B.
  a->GetTransform()->SetAsLastSibling();
  EXPECT_EQ(HitsAt(kCentre).front(), "AChild");
}

// A child reaching outside its parent, or a parent that draws nothing, still takes touches where
// the child is.
TEST(HitTestTest, ChildrenOutsideTheirParentAreHitWhereTheyAre) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* holder =
      MakeRect("Holder", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  Image* parent = MakeImage("Parent", canvas->GetTransform(), {0, -400}, {100, 100});
  MakeImage("FarChild", parent->GetTransform(), {0, 600}, {80, 80});
  MakeImage("HeldChild", holder, {300, 0}, {80, 80});
  EXPECT_EQ(HitsAt({540, 960 + 200}), (std::vector<std::string>{"FarChild"}));
  EXPECT_EQ(HitsAt({540 + 300, 960}), (std::vector<std::string>{"HeldChild"}));
  EXPECT_EQ(HitsAt({540, 960 - 400}), (std::vector<std::string>{"Parent"}));
  EXPECT_TRUE(HitsAt(kCentre).empty());
}

TEST(HitTestTest, CanvasGroupsDecideWhatBlocks) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  MakeImage("Behind", canvas->GetTransform(), {0, 0}, {400, 400});
  RectTransform* panel = MakeRect("Panel", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = panel->GetGameObject()->AddComponent<CanvasGroup>();
  RectTransform* inner = MakeRect("Inner", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
  Image* front = MakeImage("Front", inner, {0, 0}, {200, 200});

  // Invisible but still blocking.
  group->SetAlpha(0.0f);
  EXPECT_EQ(HitsAt(kCentre).front(), "Front");
  front->SetColor({1, 1, 1, 0});
  EXPECT_EQ(HitsAt(kCentre).front(), "Front");

  // Either group letting raycasts through lets them through for everything below it.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Behind"}));
  group->SetBlocksRaycasts(true);
  innerGroup->SetBlocksRaycasts(false);
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Behind"}));
  // A disabled group has no say.
  innerGroup->SetEnabled(false);
  EXPECT_EQ(HitsAt(kCentre).front(), "Front");

  // Alphas multiply down the tree.
  group->SetAlpha(0.5f);
  innerGroup->SetEnabled(true);
  innerGroup->SetAlpha(0.5f);
  UiSystem::Current().UpdateLayout();
  for (const UiNode& n : UiSystem::Current().Nodes()) {
    if (n.gameObject == front->GetGameObject()) {
      EXPECT_FLOAT_EQ(n.alpha, 0.25f);
    }
  }
  EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(front->GetTransform()), 0.25f);
}

TEST(HitTestTest, RaycastTargetsActivityAndMasks) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  Image* back = MakeImage("Back", canvas->GetTransform(), {0, 0}, {400, 400});
  Image* label = MakeImage("Label", canvas->GetTransform(), {0, 0}, {100, 100});
  label->SetRaycastTarget(false);
  EXPECT_EQ(HitsAt(kCentre), (std::vector<std::string>{"Back"}));

  // A viewport clips its content: the part scrolled out of it is not hit.
  RectTransform* viewport =
      MakeRect("Viewport", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {200, 200});
  viewport->GetGameObject()->AddComponent<RectMask2D>();
  MakeImage("Row", viewport, {0, 150}, {200, 200});  // half inside
  EXPECT_EQ(HitsAt({540, 1530}), (std::vector<std::string>{"Row"}));
  EXPECT_TRUE(HitsAt({540, 1600}).empty());

  back->SetEnabled(false);
  EXPECT_TRUE(HitsAt(kCentre).empty());
  back->SetEnabled(true);
  back->GetGameObject()->SetActive(false);
  EXPECT_TRUE(HitsAt(kCentre).empty());
  back->GetGameObject()->SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_TRUE(HitsAt(kCentre).empty());
  canvas->SetEnabled(true);
  Destroy(back->GetGameObject());
  EXPECT_TRUE(HitsAt(kCentre).empty());
}

TEST(HitTestTest, RotatedAndScaledRectsAreHitWhereTheyAre) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  Image* bar = MakeImage("Bar", canvas->GetTransform(), {0, 0}, {400, 20});
  bar->GetTransform()->SetLocalEulerAngles({0, 0, 45});
  EXPECT_FALSE(HitsAt({540 + 150, 960}).size());
  EXPECT_TRUE(HitsAt({540 + 100, 960 + 100}).size());
  bar->GetTransform()->SetLocalEulerAngles({0, 0, 0});
  bar->GetTransform()->SetLocalScale({0.5f, 1, 1});
  EXPECT_TRUE(HitsAt({540 + 90, 960}).size());
  EXPECT_FALSE(HitsAt({540 + 110, 960}).size());
  bar->GetTransform()->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(HitsAt(kCentre).size());
}

TEST(HitTestTest, PointerOverUiPerFinger) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  MakeImage("Panel", canvas->GetTransform(), {0, 0}, {200, 200});
  struct Probe : Component {
    std::vector<bool> overFinger0;
    void Update() override { overFinger0.push_back(EventSystem::Current().IsPointerOverGameObject(0)); }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  world.Step();
  Input::PressFinger(0, kCentre);   // on the panel
  Input::PressFinger(1, {50, 50});  // on nothing
  world.Step();
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(1));
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(2));
  Input::MoveFinger(0, {50, 1800});  // dragged off the UI
  world.Step();
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0));
  Input::MoveFinger(0, kCentre);
  world.Step();
  Input::ReleaseFinger(0);
  world.Step();  // the release frame still knows where the finger was
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
  world.Step();
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(0));
  // Update saw the answer of the same frame.
  EXPECT_EQ(probe->overFinger0, (std::vector<bool>{false, true, false, true, true, false}));

  // The mouse hovers without a button.
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject());
  Input::MoveMouse(kCentre);
  world.Step();
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
}

}  // namespace
