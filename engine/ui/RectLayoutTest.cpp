/*
 * Checks rectangle placement on a headless 1080 x 1920 screen, unless a test sets another size.
 * Each test builds a world, puts a canvas and rectangles in it, and compares world rectangles with
 * pixel values worked out by hand. Stepping the world runs the layout pass, while the RectLayout
 * queries must also be right without one, so several tests look at both moments. The canvas origin
 * is the screen centre, (540, 960), but expected world rectangles count from the bottom-left
 * corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using namespace testing_support;

namespace {

// Many checks share one call line inside a loop, so `what` is needed to tell which case failed.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 1e-3f) << what;
  EXPECT_NEAR(r.y, y, 1e-3f) << what;
  EXPECT_NEAR(r.width, w, 1e-3f) << what;
  EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

// The fields up to sizeDelta follow the argument order of MakeRect, so a table row reads like a
// call to it.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect screen;  // expected world rect on the 1080 x 1920 screen
};

// The "top band" row shows the sums: the anchors span the full width at y = 1920, the pivot is the
// top edge, and the position lowers it by 50 to 1870. A height of 200 then puts the bottom at
// 1670.
TEST(RectLayoutTest, AnchorsAndPivotsPlaceTheRect) {
  // clang-format off
  const AnchorCase cases[] = {
      {"centre anchor, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"centre anchor, bottom-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {200, 100}, {550, 980, 200, 100}},
      {"centre anchor, top-right pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {200, 100}, {340, 860, 200, 100}},
      {"bottom-left anchor", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 100}, {30, 40, 100, 100}},
      {"top-right anchor", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 100}, {950, 1780, 100, 100}},
      {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1040, 1900}},
      {"stretch, pivot off centre", {0, 0}, {1, 1}, {0, 1}, {5, 0}, {0, 0}, {5, 0, 1080, 1920}},
      {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
      {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {540, 0, 540, 1920}},
  };
  // clang-format on
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  for (const AnchorCase& c : cases) {
    RectTransform* rt =
        MakeRect(c.name, canvas->GetTransform(), c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    // Asked before any step has run since the rectangle was made, so it passes only if the query
    // itself updates the local positions.
    ExpectRect(RectLayout::GetWorldRect(rt), c.screen.x, c.screen.y, c.screen.width, c.screen.height, c.name);
    world.Step();  // the layout pass agrees with the immediate query
    Vec3 local = rt->GetLocalPosition();
    Rect parent = RectLayout::GetParentRect(rt);
    // The pass must store the same local position that the pure arithmetic gives; a difference
    // would make rectangles jump between a query and the next frame.
    Vec2 expectedLocal = RectLayout::ComputeLocalPosition(parent, *rt);
    EXPECT_NEAR(local.x, expectedLocal.x, 1e-3f) << c.name;
    EXPECT_NEAR(local.y, expectedLocal.y, 1e-3f) << c.name;
    ExpectRect(RectLayout::GetWorldRect(rt), c.screen.x, c.screen.y, c.screen.width, c.screen.height, c.name);
  }
}

// The panel's centre is at x = 540 + 100 = 640, so its left edge is at 440. The inner rectangle is
// 100 smaller each way, which leaves a margin of 50 and puts it at (490, 810). The corner piece
// hangs from the inner top-right point (790, 1110), so it starts at (740, 1060).
TEST(RectLayoutTest, NestedRectsFollowTheirParents) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* panel =
      MakeRect("Panel", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400});
  RectTransform* inner = MakeRect("Inner", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  RectTransform* corner = MakeRect("Corner", inner, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  world.Step();
  ExpectRect(RectLayout::GetWorldRect(panel), 440, 760, 400, 400, "panel");
  ExpectRect(RectLayout::GetWorldRect(inner), 490, 810, 300, 300, "inner");
  ExpectRect(RectLayout::GetWorldRect(corner), 740, 1060, 50, 50, "corner");
  ExpectRect(RectLayout::GetRect(inner), -150, -150, 300, 300, "inner local rect");

  // Resizing the parent moves the stretched child and its anchored grandchild with it.
  panel->SetSizeDelta({600, 400});
  world.Step();
  // The panel now runs from 640 - 300 = 340, so the inner rectangle starts at 390 and is 500 wide.
  // Its right edge at 890 carries the corner piece to 840.
  ExpectRect(RectLayout::GetWorldRect(inner), 390, 810, 500, 300, "inner after resize");
  ExpectRect(RectLayout::GetWorldRect(corner), 840, 1060, 50, 50, "corner after resize");

  // A scaled parent scales the world rect of everything below it.
  panel->SetLocalScale({0.5f, 0.5f, 1});
  world.Step();
  // Scaling happens about the panel's pivot at (640, 960): 500 x 300 shrinks to 250 x 150 around
  // that point, so the corner is at 640 - 125 and 960 - 75.
  ExpectRect(RectLayout::GetWorldRect(inner), 515, 885, 250, 150, "inner scaled");
}

// Match 0 takes the scale from the width and match 1 from the height. In between, the two are
// blended geometrically: at 1080 x 2400 the ratios are 1 and 1.25, and halfway gives the square
// root of 1.25, not 1.125.
TEST(RectLayoutTest, CanvasScalesWithTheScreen) {
  struct ScaleCase {
    int screenW, screenH;
    float match;
    float scale;
  };
  // clang-format off
  const ScaleCase cases[] = {
      {1080, 1920, 0.0f, 1.0f},    {540, 960, 0.0f, 0.5f},   {540, 960, 1.0f, 0.5f},
      {1080, 2400, 0.0f, 1.0f},    {1080, 2400, 1.0f, 1.25f}, {1080, 2400, 0.5f, std::sqrt(1.25f)},
      {1440, 1920, 1.0f, 1.0f},    {1440, 1920, 0.0f, 4.0f / 3.0f},
  };
  // clang-format on
  for (const ScaleCase& c : cases) {
    // A new world for each case keeps the canvas of one case out of the next.
    HeadlessWorld world;
    Screen::SetSize(c.screenW, c.screenH);
    Canvas* canvas = MakeCanvas();
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(c.match);
    RectTransform* box = MakeRect("Box", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 50});
    world.Step();
    SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " match " << c.match);
    EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-4f);
    Vec2 canvasSize = RectLayout::GetSize(canvas->GetGameObject()->GetRectTransform());
    // Canvas units times the scale must cover the screen exactly, whichever side the scale came
    // from.
    EXPECT_NEAR(canvasSize.x * c.scale, static_cast<float>(c.screenW), 1e-2f);
    EXPECT_NEAR(canvasSize.y * c.scale, static_cast<float>(c.screenH), 1e-2f);
    ExpectRect(RectLayout::GetWorldRect(box), 100 * c.scale, 100 * c.scale, 200 * c.scale, 50 * c.scale, "box");
    // Canvas space is unscaled and centred. At 540 x 960 the scale is 0.5 and the canvas measures
    // 1080 x 1920, so the box is at (-440, -860) and still 200 x 50.
    ExpectRect(RectLayout::GetCanvasRect(box), 100 - canvasSize.x / 2, 100 - canvasSize.y / 2, 200, 50, "canvas rect");
  }
}

// A zero resolution side, a negative factor and a NaN match could each lead to a zero, negative or
// NaN scale, which would spoil every position under the canvas.
TEST(RectLayoutTest, BadScalerSettingsKeepAWorkingCanvas) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({0, 1920});
  canvas->SetConstantScaleFactor(-2.0f);
  canvas->SetMatchWidthOrHeight(std::nanf(""));
  EXPECT_EQ(canvas->GetReferenceResolution(), Vec2(800, 600));
  EXPECT_GT(canvas->GetScaleFactor(), 0.0f);
  // Three bad values give two warnings, so one of them is handled without a message.
  EXPECT_EQ(world.CountLog(LogType::Warning, "Canvas"), 2);
  // A screen without any size must not bring the scale to zero in the next pass either.
  Screen::SetSize(0, 0);
  world.Step();
  EXPECT_GT(canvas->GetScaleFactor(), 0.0f);
}

// A position written straight to the transform has to be turned back into an anchored position, or
// the next pass would overwrite it from the old fields.
TEST(RectLayoutTest, MovingAUiObjectDirectlyIsKept) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("Parent", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 500});
  RectTransform* coin = MakeRect("Coin", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  world.Step();
  // The parent covers 100 to 600 on both axes, so its centre, the coin's anchor point, is at 350.
  EXPECT_EQ(RectLayout::GetScreenCenter(coin), Vec2(350, 350));

  coin->SetPosition({700, 900, 0});  // a flight in world space
  world.Step();
  EXPECT_NEAR(RectLayout::GetScreenCenter(coin).x, 700, 1e-3f);
  EXPECT_NEAR(RectLayout::GetScreenCenter(coin).y, 900, 1e-3f);
  // The pass works the field out from the place: 700 - 350 = 350 and 900 - 350 = 550.
  EXPECT_NEAR(coin->GetAnchoredPosition().x, 350, 1e-3f);
  EXPECT_NEAR(coin->GetAnchoredPosition().y, 550, 1e-3f);

  // A field change afterwards wins over the old position.
  coin->SetAnchoredPosition({0, 0});
  world.Step();
  EXPECT_EQ(RectLayout::GetScreenCenter(coin), Vec2(350, 350));

  // A new object placed in world space before any pass keeps that place.
  GameObject* spawned = GameObject::CreateUI("Spawned", parent);
  // There is no earlier pass here to compare with, so a first layout must also respect the
  // position it finds.
  spawned->GetTransform()->SetPosition({110, 120, 0});
  world.Step();
  EXPECT_NEAR(RectLayout::GetScreenCenter(spawned->GetRectTransform()).x, 110, 1e-3f);
  EXPECT_NEAR(RectLayout::GetScreenCenter(spawned->GetRectTransform()).y, 120, 1e-3f);
}

// Both objects are checked after one call on the upper one, since the update has to reach
// everything below it. The move of (-200, 300) takes the reference from (540, 960) to (340, 1260),
// and the child stays 5 to its right.
TEST(RectLayoutTest, ForceUpdateAppliesFieldsAtOnce) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* reference =
      MakeRect("Ref", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  RectTransform* child = MakeRect("Child", reference, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 0}, {1, 1});
  world.Step();
  reference->SetAnchoredPosition({-200, 300});
  // Between passes the local position still lags...
  EXPECT_EQ(reference->GetPosition(), Vec3(540, 960, 0));
  RectLayout::ForceUpdate(reference);
  EXPECT_EQ(reference->GetPosition(), Vec3(340, 1260, 0));
  EXPECT_EQ(child->GetPosition(), Vec3(345, 1260, 0));
}

// The band's anchors span the whole 1080 width, so a width of 500 needs a negative size delta of
// -580 while the anchors stay put.
TEST(RectLayoutTest, SizeHelpersKeepAnchors) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* band = MakeRect("Band", canvas->GetTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
  RectLayout::SetSizeWithCurrentAnchors(band, RectLayout::Axis::Horizontal, 500);
  EXPECT_EQ(band->GetAnchorMin(), Vec2(0, 0));
  EXPECT_NEAR(RectLayout::GetSize(band).x, 500, 1e-3f);
  EXPECT_NEAR(band->GetSizeDelta().x, 500 - 1080, 1e-3f);

  RectTransform* item =
      MakeRect("Item", canvas->GetTransform(), {0.3f, 0.3f}, {0.6f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectLayout::SetInsetAndSizeFromParentEdge(item, RectLayout::Edge::Top, 20, 80);
  // The second call works on the other axis and must leave the first one's result alone. The item
  // began with its anchors apart, so the final 60 x 80 also shows that both axes were collapsed
  // onto their edges.
  RectLayout::SetInsetAndSizeFromParentEdge(item, RectLayout::Edge::Left, 10, 60);
  ExpectRect(RectLayout::GetWorldRect(item), 10, 1920 - 20 - 80, 60, 80, "inset item");
}

// After a quarter turn the 200 x 20 bar stands upright, 20 wide and 200 tall on the screen. A
// point 90 pixels above the centre is therefore 90 along the local x axis.
TEST(RectLayoutTest, ScreenPointsMapIntoRotatedRects) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  RectTransform* rt =
      MakeRect("Rotated", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
  rt->SetLocalEulerAngles({0, 0, 90});
  world.Step();
  Vec2 local;
  ASSERT_TRUE(RectLayout::ScreenPointToLocalPointInRectangle(rt, {540, 1050}, local));
  EXPECT_NEAR(local.x, 90, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(RectLayout::RectangleContainsScreenPoint(rt, {540, 1050}));
  // This point is 80 to the right of the centre: inside the bar if the rotation were ignored, but
  // at local y = -80 it is far beyond the half height of 10.
  EXPECT_FALSE(RectLayout::RectangleContainsScreenPoint(rt, {620, 960}));
  // With zero scale the whole rectangle falls on one point and the mapping cannot be inverted.
  rt->SetLocalScale({0, 0, 1});
  EXPECT_FALSE(RectLayout::ScreenPointToLocalPointInRectangle(rt, {540, 960}, local));
}

TEST(RectLayoutTest, SafeAreaFollowsTheScreenSafeArea) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({540, 960});
  Canvas::SetScreenSafeArea({0, 96, 1080, 1728});
  RectTransform* safe = MakeRect("SafeArea", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  safe->GetGameObject()->AddComponent<SafeArea>();
  world.Step();
  // Anchors are fractions of the screen height: 96 / 1920 = 0.05 and (96 + 1728) / 1920 = 0.95.
  // The canvas scale of 2 cancels out of them.
  EXPECT_NEAR(safe->GetAnchorMin().y, 0.05f, 1e-5f);
  EXPECT_NEAR(safe->GetAnchorMax().y, 0.95f, 1e-5f);
  ExpectRect(RectLayout::GetWorldRect(safe), 0, 96, 1080, 1728, "safe area");
  // A safe area outside the screen falls back to the whole screen.
  Canvas::SetScreenSafeArea({5000, 5000, 10, 10});
  world.Step();
  ExpectRect(RectLayout::GetWorldRect(safe), 0, 0, 1080, 1920, "fallback");
}

// The error is expected as soon as the component is added, before any step. The canvas must then
// stay out of the root list, since it has no rectangle to lay out.
TEST(RectLayoutTest, UiComponentOnAPlainObjectIsReported) {
  HeadlessWorld world;
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<Canvas>();
  EXPECT_EQ(world.CountLog(LogType::Error, "needs a UI object"), 1);
  world.Step();
  EXPECT_TRUE(UiSystem::Current().RootCanvases().empty());
}

TEST(RectLayoutTest, PlainTransformsBetweenRectsPassTheRectThrough) {
  HeadlessWorld world;
  Canvas* canvas = MakeCanvas();
  GameObject* holder = GameObject::Create("PrefabRoot", canvas->GetTransform());  // a prefab root without a rect
  RectTransform* child = MakeRect("Child", holder->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  world.Step();
  // The top-right anchor refers to the canvas, giving 1080 - 100 and 1920 - 100. If the holder
  // counted as an empty rectangle, the child would end at the screen centre instead.
  ExpectRect(RectLayout::GetWorldRect(child), 980, 1820, 100, 100, "child of plain transform");
}

}  // namespace
