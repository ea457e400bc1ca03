/*
 * Runs the screen-shape components in a headless world and checks what they do to cameras,
 * canvases and UI rects. Each world gets its screen size before any object exists, so the
 * components meet that size from the start. Where a component acts at creation, its object stays
 * inactive while the fields are filled in and is activated afterwards; the others are wired on a
 * live object and have acted by the end of the next step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/AspectRatioUIArranger.h"
#include "game/core/GameplayUltraWideScaler.h"
#include "game/core/OrthographicCameraScaler.h"
#include "game/core/PerspectiveCameraScaler.h"
#include "game/core/UltraWideScreenScaler.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

// One row of the screen table. ultraWide is the expected verdict, stated by hand rather than
// computed, so a wrong threshold in a scaler cannot repeat itself in the expectation.
struct Screen {
  int width;
  int height;
  bool ultraWide;
};
// 1080 x 2400 is 0.45 (ultra-wide), 1080 x 1920 is 0.5625 (not), whichever way the phone is held.
const Screen kScreens[] = {{1080, 2400, true}, {2400, 1080, true}, {1080, 1920, false}, {1920, 1080, false}};

std::string Name(const Screen& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

TEST(ScreenScalersTest, TheUltraWideScalersActOnlyOnUltraWideScreens) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(Name(screen));
    // Each row has its own world, so no object adjusted for one screen is reused for the next.
    HeadlessWorld world;
    engine::Screen::SetSize(screen.width, screen.height);

    auto* camera = engine::GameObject::Create("GameplayCamera")->AddComponent<engine::Camera>();
    auto* top = engine::GameObject::CreateUI("TopPanel")->GetRectTransform();
    auto* bottom = engine::GameObject::CreateUI("BottomPanel")->GetRectTransform();
    // These offsets are the base that the scaler shifts: on an ultra-wide screen the top panel is
    // expected 36 lower (-100 to -136) and the bottom panel 25 higher (100 to 125).
    top->SetAnchoredPosition({0, -100});
    bottom->SetAnchoredPosition({0, 100});
    auto* gameplay = engine::GameObject::Create("Scaler")->AddComponent<GameplayUltraWideScaler>();
    gameplay->SetSceneReferences({camera, top, bottom});

    auto* canvas = engine::GameObject::CreateUI("Canvas")->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    auto* canvasScaler = canvas->GetGameObject()->AddComponent<UltraWideScreenScaler>();
    // The canvas arrives after AddComponent on a live object, so it has to be set, like the
    // resolution below, before world.Step() lets the scaler act.
    canvasScaler->SetSceneReferences({canvas});
    canvasScaler->_ultraWideReferenceResolution = {1080, 2400};

    engine::GameObject* orthographicObject = engine::GameObject::Create("OrthographicCamera");
    // Inactive until configured: activation makes the scaler act, and a flag or multiplier set
    // after that would come too late.
    orthographicObject->SetActive(false);
    auto* orthographic = orthographicObject->AddComponent<engine::Camera>();
    orthographic->orthographic = true;
    auto* orthographicScaler = orthographicObject->AddComponent<OrthographicCameraScaler>();
    orthographicScaler->_scaleOnlyUltraWide = true;
    orthographicScaler->_orthographicCameraScaleMultiplier = 9.0f;
    orthographicObject->SetActive(true);  // created now: it acts at once
    world.Step();

    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    EXPECT_FLOAT_EQ(camera->fieldOfView, screen.ultraWide ? 70.5f : 60.0f);
    EXPECT_FLOAT_EQ(top->GetAnchoredPosition().y, screen.ultraWide ? -136.0f : -100.0f);
    EXPECT_FLOAT_EQ(bottom->GetAnchoredPosition().y, screen.ultraWide ? 125.0f : 100.0f);
    EXPECT_EQ(canvas->GetReferenceResolution(), screen.ultraWide ? engine::Vec2(1080, 2400) : engine::Vec2(1080, 1920));
    // The size is the multiplier divided by width over height as the phone is held: 1080 x 2400
    // gives 9 / 0.45 = 20, 2400 x 1080 gives 9 / 2.222 = 4.05. Elsewhere the size stays at 5.
    EXPECT_FLOAT_EQ(orthographic->orthographicSize, screen.ultraWide ? 9.0f / aspect : 5.0f);
  }
}

TEST(ScreenScalersTest, TheVerticalFieldOfViewKeepsTheHorizontalViewOnEveryScreenShape) {
  // The vertical angle is 2 * atan(tan(horizontal / 2) / aspect). For 60 degrees at 0.5 that is
  // tan 30 = 0.577, doubled to 1.155, whose arctangent is 49.1, so about 98.21. A square screen
  // gives the same angle both ways.
  EXPECT_NEAR(PerspectiveCameraScaler::CalculateVerticalPerspectiveCameraFOV(60.0f, 0.5f), 98.21f, 0.01f);
  EXPECT_NEAR(PerspectiveCameraScaler::CalculateVerticalPerspectiveCameraFOV(60.0f, 1.0f), 60.0f, 1e-4f);

  HeadlessWorld world;
  engine::Screen::SetSize(1080, 1920);
  // Builds a camera whose projection and horizontal angle are in place before activation. No frame
  // is stepped afterwards, so the expectations hold only if the scaler acts during
  // SetActive(true).
  auto make = [](bool orthographic) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->SetActive(false);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = orthographic;
    go->AddComponent<PerspectiveCameraScaler>()->_perspectiveCameraHorizontalFOV = 50.0f;
    go->SetActive(true);
    return camera;
  };
  engine::Camera* perspective = make(false);
  engine::Camera* orthographic = make(true);
  EXPECT_FLOAT_EQ(perspective->fieldOfView,
                  PerspectiveCameraScaler::CalculateVerticalPerspectiveCameraFOV(50.0f, 1080.0f / 1920.0f));
  // The field of view means nothing to an orthographic camera, so the scaler has to leave it at
  // 60; the perspective one above goes to about 79.3.
  EXPECT_FLOAT_EQ(orthographic->fieldOfView, 60.0f);
}

TEST(ScreenScalersTest, TheArrangerMovesItsElementOnceWhenItIsCreatedOnANarrowScreen) {
  // One row on each side of the 0.5 limit below: 0.45 is narrower and gets the offset (20 - 40 =
  // -20), 0.5625 is wider and stays at 20.
  for (const Screen& screen : {kScreens[0], kScreens[2]}) {
    SCOPED_TRACE(Name(screen));
    HeadlessWorld world;
    engine::Screen::SetSize(screen.width, screen.height);
    engine::GameObject* go = engine::GameObject::CreateUI("Element");
    go->SetActive(false);
    go->GetRectTransform()->SetAnchoredPosition({10, 20});
    auto* arranger = go->AddComponent<AspectRatioUIArranger>();
    arranger->MinAspectRatio = 0.5f;
    arranger->Offset = {0, -40};
    go->SetActive(true);
    const engine::Vec2 expected = screen.ultraWide ? engine::Vec2(10, -20) : engine::Vec2(10, 20);
    EXPECT_EQ(go->GetRectTransform()->GetAnchoredPosition(), expected);
    // The phone is turned: nothing moves again.
    engine::Screen::SetSize(screen.height, screen.width);
    // Turned, both screens are wider than the limit (2.22 and 1.78), so the first row also shows
    // that an offset once applied is not taken back.
    world.Step(3);
    EXPECT_EQ(go->GetRectTransform()->GetAnchoredPosition(), expected);
  }
}

TEST(ScreenScalersTest, AnUnknownScreenSizeLeavesEverythingAlone) {
  HeadlessWorld world;
  // With no size there is no aspect ratio to divide by. The expected values below are therefore
  // the ones the camera and the canvas had before their scalers ran.
  engine::Screen::SetSize(0, 0);
  engine::GameObject* go = engine::GameObject::Create("Camera");
  go->SetActive(false);
  auto* camera = go->AddComponent<engine::Camera>();
  go->AddComponent<PerspectiveCameraScaler>();
  go->SetActive(true);
  auto* canvas = engine::GameObject::CreateUI("Canvas")->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution({1080, 1920});
  canvas->GetGameObject()->AddComponent<UltraWideScreenScaler>()->SetSceneReferences({canvas});
  world.Step();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(canvas->GetReferenceResolution(), engine::Vec2(1080, 1920));
}

}  // namespace
