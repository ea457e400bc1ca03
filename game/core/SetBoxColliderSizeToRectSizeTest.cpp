#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/core/SetBoxColliderSizeToRectSize.h"
#include "game/core/UiBuilder.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using engine::Vec2;
using engine::Vec3;
using testing_support::HeadlessWorld;

namespace {

// An orthographic camera at the origin looking along +Z, a touch area hanging under it 5 units in
// front, and a rectangle of a constant-pixel canvas (canvas units are pixels) for it to follow.
class SetBoxColliderSizeToRectSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Instance().BeginBatch();
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    auto* canvas = engine::GameObject::CreateUI("Canvas")->AddComponent<engine::Canvas>();
    rect = UiBuilder::Rect("Button", canvas->GetTransform(), {0, 0}, {200, 150}, {200, 100});
    engine::GameObject* area = engine::GameObject::Create("TouchArea", camera->GetTransform());
    area->GetTransform()->SetLocalPosition({0, 0, 5});
    box = area->AddComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    fitter = area->AddComponent<SetBoxColliderSizeToRectSize>();
    fitter->SetSceneReferences({rect, box});
    engine::Engine::Instance().EndBatch();
  }
  // The screen rectangle the box covers, from its corners as the camera shows them.
  engine::Rect Covered() const {
    const Vec3 half = box->GetSize() * 0.5f;
    engine::Transform* t = box->GetTransform();
    const Vec3 lo = camera->WorldToScreenPoint(t->TransformPoint({-half.x, -half.y, 0}));
    const Vec3 hi = camera->WorldToScreenPoint(t->TransformPoint({half.x, half.y, 0}));
    return engine::Rect::MinMax({lo.x, lo.y}, {hi.x, hi.y});
  }
  void ExpectCovers(const engine::Rect& expected) const {
    const engine::Rect covered = Covered();
    EXPECT_NEAR(covered.x, expected.x, 0.05f);
    EXPECT_NEAR(covered.y, expected.y, 0.05f);
    EXPECT_NEAR(covered.width, expected.width, 0.05f);
    EXPECT_NEAR(covered.height, expected.height, 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint(box->GetTransform()->GetPosition()).z, 5.0f, 1e-4f) << "off its plane";
  }

  HeadlessWorld world;
  engine::Camera* camera = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::BoxCollider* box = nullptr;
  SetBoxColliderSizeToRectSize* fitter = nullptr;
};

TEST_F(SetBoxColliderSizeToRectSizeTest, FitsOneFixedStepAfterStartAndAgainWhenTheScreenSizeChanges) {
  world.Step();  // Start
  EXPECT_FALSE(fitter->IsFitted()) << "not before a fixed step has passed";
  EXPECT_FALSE(box->IsEnabled());
  world.StepScaledSeconds(engine::Time::FixedDeltaTime() + 1e-3);
  ASSERT_TRUE(fitter->IsFitted());
  EXPECT_TRUE(box->IsEnabled());
  ExpectCovers({100, 100, 200, 100});

  // A wider window shows more of the world per pixel; the area keeps covering the same pixels.
  engine::Screen::SetSize(1920, 1080);
  world.Step();
  ExpectCovers({100, 100, 200, 100});
  // A rectangle anchored to the other corner moves with the screen's edge.
  rect->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-200, -150}, {200, 100});
  engine::Screen::SetSize(1280, 720);
  world.Step();
  ExpectCovers({1280 - 300, 720 - 200, 200, 100});
}

TEST_F(SetBoxColliderSizeToRectSizeTest, ARectangleWithoutAreaSwitchesTheColliderOffUntilItHasOne) {
  world.Step();
  world.StepScaledSeconds(0.1);
  ASSERT_TRUE(box->IsEnabled());
  rect->SetSizeDelta({0, 100});
  fitter->SetBoxColliderSize();
  EXPECT_FALSE(box->IsEnabled());
  rect->SetSizeDelta({50, 100});
  fitter->SetBoxColliderSize();
  EXPECT_TRUE(box->IsEnabled());
  ExpectCovers({175, 100, 50, 100});
}

TEST_F(SetBoxColliderSizeToRectSizeTest, WithoutACameraAboveItNothingIsFittedAndItSaysSoOnce) {
  box->GetTransform()->SetParent(nullptr);
  world.Step();
  world.StepScaledSeconds(0.1);
  fitter->SetBoxColliderSize();
  EXPECT_FALSE(box->IsEnabled());
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "TouchArea: the touch area hangs under no camera"), 1);
}

}  // namespace
