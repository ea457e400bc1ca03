/*
 * Checks the loading screen's schedule, rounding, splash size and table read without a real
 * display. Each test creates a HeadlessWorld first and then a LoadingScreen, which builds the
 * canvas and its children and wires them to a LoadingUI. Most checks read the text and the
 * rectangles back after stepping the world, so they see what a player would see rather than the
 * tween's inner state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/CommonUtil.h"
#include "game/core/LoadingUI.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

// The starter scene's loading screen on a canvas of the screen's size.
struct LoadingScreen {
  LoadingScreen(int screenWidth, int screenHeight, engine::Vec2 splashSize) {
    // The screen gets its size before the canvas is created on it.
    engine::Screen::SetSize(screenWidth, screenHeight);
    auto* canvas = engine::GameObject::CreateUI("LoadingCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto* splash = engine::GameObject::CreateUI("Splash", canvas->GetTransform());
    splash->GetRectTransform()->SetSizeDelta(splashSize);
    auto* bar = engine::GameObject::CreateUI("LoadingBar", canvas->GetTransform());
    auto* text = engine::GameObject::CreateUI("LoadingText", canvas->GetTransform());
    ui = canvas->AddComponent<LoadingUI>();
    // The references have to be in place before Start runs, because ResizeSplash and the first bar
    // update read them there.
    ui->SetSceneReferences({._canvas = canvas->GetRectTransform(),
                            ._loadingBar = bar->GetRectTransform(),
                            ._splashImage = splash->GetRectTransform(),
                            ._loadingText = text->AddComponent<engine::Text>()});
  }
  std::string Percent() const { return ui->GetSceneReferences()._loadingText->GetText(); }
  float BarWidth() const { return engine::RectLayout::GetSize(ui->GetSceneReferences()._loadingBar.Get()).x; }
  engine::Vec2 SplashSize() const { return engine::RectLayout::GetSize(ui->GetSceneReferences()._splashImage.Get()); }

  LoadingUI* ui = nullptr;
};

TEST(LoadingUITest, BarCreepsToNinetyNineAndRestsThereUntilCompleted) {
  HeadlessWorld world;
  LoadingScreen screen(1080, 1920, {1080, 1920});
  // With time stopped, the first step runs Start but leaves the schedule at its beginning, so the
  // 0 % state can be checked exactly.
  world.SetTimeScale(0);
  world.Step();
  EXPECT_EQ(screen.Percent(), "0%");
  EXPECT_FLOAT_EQ(screen.BarWidth(), 0.0f);
  world.SetTimeScale(1);
  EXPECT_FLOAT_EQ(engine::RectLayout::GetSize(screen.ui->GetSceneReferences()._loadingBar.Get()).y, 76.5f);
  world.StepScaledSeconds(1.0);
  // The first stage eases out: well past half of 90 % after half its time.
  const int early = std::stoi(screen.Percent());
  // A linear tween would read 45 % here, so the bound of 60 tells the eased curve apart from it.
  EXPECT_GT(early, 60);
  EXPECT_LT(early, 90);
  // This brings the total to 2.05 s. The first stage is surely over, and the second has moved too
  // little to change the rounded 90 %. The later steps keep the same 0.05 s margin past the ends
  // at 4 s and 8 s.
  world.StepScaledSeconds(1.05);
  EXPECT_EQ(screen.Percent(), "90%");
  world.StepScaledSeconds(2.0);
  EXPECT_EQ(screen.Percent(), "95%");
  world.StepScaledSeconds(4.0);
  EXPECT_EQ(screen.Percent(), "99%");
  // The schedule has no stage left, so more time must not move the bar.
  world.StepScaledSeconds(10.0);
  EXPECT_EQ(screen.Percent(), "99%");
  EXPECT_NEAR(screen.BarWidth(), 0.99f * 1280.0f, 0.01f);
  screen.ui->LoadingCompleted();
  EXPECT_EQ(screen.Percent(), "100%");
  EXPECT_FLOAT_EQ(screen.BarWidth(), 1280.0f);
}

TEST(LoadingUITest, AFastStartUpJumpsStraightToOneHundred) {
  HeadlessWorld world;
  LoadingScreen screen(1080, 1920, {1080, 1920});
  world.Step();
  // Half a second in, the first stage is still running, so completion interrupts a live tween.
  world.StepScaledSeconds(0.5);
  EXPECT_LT(std::stoi(screen.Percent()), 90);
  screen.ui->LoadingCompleted();
  EXPECT_EQ(screen.Percent(), "100%");
  world.StepScaledSeconds(10.0);  // the schedule is gone: it never pulls the bar back
  EXPECT_EQ(screen.Percent(), "100%");
  EXPECT_FLOAT_EQ(screen.BarWidth(), 1280.0f);
}

TEST(LoadingUITest, PercentagesRoundHalvesToEven) {
  HeadlessWorld world;
  LoadingScreen screen(1080, 1920, {1080, 1920});
  struct Case {
    float fill;
    const char* text;
  };
  // Eighths are exact in binary, so these fills give true halves: 12.5 goes down to 12, 37.5 up to
  // 38 and 62.5 down to 62. As a float, 0.45 lies slightly below its decimal value and must still
  // read 45 %.
  const Case cases[] = {{0.125f, "12%"}, {0.375f, "38%"},  {0.625f, "62%"}, {0.45f, "45%"},
                        {0.994f, "99%"}, {0.996f, "100%"}, {1.0f, "100%"}};
  for (const Case& c : cases) {
    // Called directly, without a world step, so no schedule interferes with the value.
    screen.ui->UpdateLoadingBar(c.fill);
    EXPECT_EQ(screen.Percent(), c.text) << c.fill;
    EXPECT_NEAR(screen.BarWidth(), c.fill * 1280.0f, 1e-3f);
  }
}

TEST(LoadingUITest, SplashCoversTallAndWideScreensWithoutDistortion) {
  struct Case {
    int width;
    int height;
    engine::Vec2 splash;
  };
  // The third case has a picture aspect of 0.5625 against a screen of 0.45, so the height is
  // matched and the splash becomes 1350x2400. The fourth has a screen of 0.75, so the width is
  // matched and it becomes 1536 by about 2731.
  const Case cases[] = {
      {1080, 1920, {1000, 1000}},  // square picture, tall screen
      {1920, 1080, {1000, 1000}},  // square picture, wide screen
      {1080, 2400, {1080, 1920}},  // a taller phone than the picture
      {1536, 2048, {1080, 1920}},  // a tablet, wider than the picture
      {1080, 1920, {1080, 1920}},  // exactly the picture's shape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HeadlessWorld world;
    LoadingScreen screen(c.width, c.height, c.splash);
    world.Step();
    const engine::Vec2 size = screen.SplashSize();
    EXPECT_NEAR(size.x / size.y, c.splash.x / c.splash.y, 1e-4f);
    // The small allowance absorbs float rounding on the side that should match exactly.
    EXPECT_GE(size.x + 1e-3f, static_cast<float>(c.width));
    EXPECT_GE(size.y + 1e-3f, static_cast<float>(c.height));
    // It just covers: one side matches the screen.
    EXPECT_TRUE(std::abs(size.x - c.width) < 1e-2f || std::abs(size.y - c.height) < 1e-2f);
  }
}

TEST(LoadingUITest, StartReadsThePurchaseTableAndASplashWithoutAreaIsLeftAlone) {
  HeadlessWorld world;
  // The table is reached through a static call and may already be filled by an earlier test;
  // emptying it proves that this Start did the reading.
  CommonUtil::PurchaseItems().clear();
  LoadingScreen screen(1080, 1920, {0, 0});
  world.Step();
  EXPECT_FALSE(CommonUtil::PurchaseItems().empty());
  EXPECT_EQ(screen.SplashSize(), engine::Vec2(0, 0));
  // The splash reference is set, so the warning comes from the area check, and it is logged once.
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "LoadingUI"), 1);
}

TEST(LoadingUITest, TheScheduleRunsInScaledTime) {
  HeadlessWorld world;
  LoadingScreen screen(1080, 1920, {1080, 1920});
  world.SetTimeScale(0);
  world.Step();
  // Three seconds would finish the first stage if the schedule ignored the time scale of 0.
  world.StepSeconds(3.0);
  EXPECT_EQ(screen.Percent(), "0%");
}

}  // namespace
