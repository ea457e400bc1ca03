/*
 * Drives the pager through whole frames of a headless world, with simulated fingers and direct
 * GoToScreen calls, and checks where the content rests and which pages were reported. PagerScene
 * builds the view and collects the reports, and Drag plays a complete gesture. The pager works in
 * LateUpdate, so a test has to step the world before layout or movement can be seen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;
using namespace testing_support;

namespace {

// A 600 x 800 page view in the middle of the 1080 x 1920 screen with three pages.
struct PagerScene {
  ScrollRect* scroll;
  HorizontalScrollSnap* pager;
  RectTransform* content;
  std::vector<RectTransform*> pages;
  std::vector<int> reports;
  explicit PagerScene(int pageCount = 3) {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("PageView", canvas->GetTransform(), {0, 0}, {600, 800});
    view->GetGameObject()->AddComponent<RectMask2D>();
    // Content and pages start with sizes that are plainly wrong, so the right ones can only come
    // from the pager.
    content = MakeRect("Content", view->GetTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    for (int i = 0; i < pageCount; ++i) {
      pages.push_back(
          MakeImage("Page" + std::to_string(i), content, {0, 0}, {10, 10})->GetGameObject()->GetRectTransform());
    }
    // Added before the pager, whose Awake looks for a scroll view on the same object.
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    pager = view->GetGameObject()->AddComponent<HorizontalScrollSnap>();
    // The subscription holds this scene's address, so a scene must not be copied or moved once
    // built.
    pager->OnSelectionPageChanged().Subscribe([this](int page) { reports.push_back(page); });
  }
  float X() const { return content->GetAnchoredPosition().x; }
};

// Drags finger 0 from `from` by `step` pixels per frame for `frames` frames, then lifts it.
void Drag(HeadlessWorld& world, Vec2 from, Vec2 step, int frames) {
  // The press gets a frame of its own, so the moves start from a finger already down. The step
  // after the release lets the pager handle the end of the drag.
  Input::PressFinger(0, from);
  world.Step();
  for (int i = 1; i <= frames; ++i) {
    Input::MoveFinger(0, from + step * static_cast<float>(i));
    world.Step();
  }
  Input::ReleaseFinger(0);
  world.Step();
}

TEST(HorizontalScrollSnapTest, PagesAreLaidOutSideBySideAsWideAsTheView) {
  HeadlessWorld world;
  PagerScene scene;
  world.Step();
  EXPECT_EQ(scene.pager->PageCount(), 3);
  EXPECT_FLOAT_EQ(RectLayout::GetRect(scene.content).width, 1800.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(RectLayout::GetSize(scene.pages[i]).x, 600.0f);
    EXPECT_FLOAT_EQ(RectLayout::GetSize(scene.pages[i]).y, 800.0f);
    // Page centres: 300, 900 and 1500.
    EXPECT_FLOAT_EQ(scene.pages[i]->GetAnchoredPosition().x, 300.0f + 600.0f * i);
  }
  EXPECT_EQ(scene.pager->CurrentPage(), 0);
  // Nothing moved, so nothing was reported.
  EXPECT_TRUE(scene.reports.empty());
}

TEST(HorizontalScrollSnapTest, GoToScreenGlidesInUnscaledTimeAndReportsTheLandingOnce) {
  HeadlessWorld world;
  PagerScene scene;
  world.Step();
  Time::SetTimeScale(0.0f);  // a paused game still pages
  scene.pager->GoToScreen(2);
  world.Step();
  // One frame covers only part of the way, which tells a glide from a jump.
  EXPECT_LT(scene.X(), 0.0f);
  EXPECT_GT(scene.X(), -1200.0f);
  EXPECT_TRUE(scene.reports.empty());
  world.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(scene.X(), -1200.0f);
  EXPECT_EQ(scene.reports, std::vector<int>({2}));
  EXPECT_EQ(scene.pager->CurrentPage(), 2);

  // The same page again is reported again; a page past the end is the last one.
  scene.pager->GoToScreen(2);
  // A short wait is enough, as the view already stands on the target and lands at once.
  world.StepSeconds(0.2);
  scene.pager->GoToScreen(7);
  world.StepSeconds(1.0);
  scene.pager->GoToScreen(-3);
  world.StepSeconds(1.0);
  // In order: the first landing, the same page again, 7 clamped to 2, and -3 clamped to 0.
  EXPECT_EQ(scene.reports, std::vector<int>({2, 2, 2, 0}));
  EXPECT_FLOAT_EQ(scene.X(), 0.0f);
  // The time scale is set through a static call and would carry over into later tests.
  Time::SetTimeScale(1.0f);
}

struct DragCase {
  const char* name;
  int startPage;
  float stepPixels;  // per frame, negative to the left
  int frames;
  int landsOn;
};

TEST(HorizontalScrollSnapTest, AReleasedDragLandsOnTheNearestPageOrTheFlickedOne) {
  // At 60 frames a second, 4 pixels a frame is 0.4 view widths per second, under the flick speed
  // of 0.6, so only distance counts: about 400 pixels pass the half page of 300, about 200 do not.
  // 20 pixels a frame is 2 widths per second, and some 100 pixels exceed the 30 a flick needs.
  const DragCase cases[] = {
      {"slow past half a page turns it", 0, -4.0f, 100, 1},
      {"slow short of half a page comes back", 1, -4.0f, 50, 1},
      {"slow to the right past half turns back a page", 1, 4.0f, 100, 0},
      {"a quick short flick turns the page", 0, -20.0f, 5, 1},
      {"a quick flick to the right turns back a page", 2, 20.0f, 5, 1},
      {"a flick past the last page stays on it", 2, -20.0f, 5, 2},
      {"a flick before the first page stays on it", 0, 20.0f, 5, 0},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessWorld world;
    PagerScene scene;
    world.Step();
    scene.pager->GoToScreen(c.startPage);
    world.StepSeconds(1.0);
    // Gliding to the start page was reported as well; only the drag's landing is to be counted.
    scene.reports.clear();
    Drag(world, RectLayout::GetScreenCenter(scene.scroll->GetGameObject()->GetRectTransform()), {c.stepPixels, 0},
         c.frames);
    world.StepSeconds(1.0);
    EXPECT_EQ(scene.pager->CurrentPage(), c.landsOn);
    EXPECT_FLOAT_EQ(scene.X(), -600.0f * c.landsOn);
    // Exactly one report is expected, even when the view comes back to the page it started from.
    EXPECT_EQ(scene.reports, std::vector<int>({c.landsOn}));
  }
}

TEST(HorizontalScrollSnapTest, WithoutPagesOrScrollViewItDoesNothing) {
  HeadlessWorld world;
  PagerScene empty(0);
  world.Step();
  // With no pages GoToScreen returns before it sets a target, so no landing can follow.
  empty.pager->GoToScreen(1);
  world.StepSeconds(0.5);
  EXPECT_TRUE(empty.reports.empty());
  EXPECT_EQ(empty.pager->CurrentPage(), 0);

  // An object without a scroll view has no content either, so the page count is 0 and LateUpdate
  // returns early.
  GameObject* lone = GameObject::CreateUI("Lone", MakeCanvas("Other")->GetTransform());
  auto* pager = lone->AddComponent<HorizontalScrollSnap>();
  pager->GoToScreen(0);
  world.StepSeconds(0.2);
  EXPECT_EQ(pager->PageCount(), 0);
}

}  // namespace
