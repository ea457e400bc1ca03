/*
 * Drives the message controller through simulated time and reads the text element's active flag,
 * height, scale and alpha to tell which phase it is in. The fixture builds a canvas with one
 * inactive text element and hands it to the controller. Step lengths are chosen to land just
 * before or just after the phase limits at 0.1, 2.7 and 2.9 seconds, so a changed duration in the
 * controller breaks these checks.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

class InformationTextControllerTest : public ::testing::Test {
 protected:
  InformationTextControllerTest() {
    auto* canvas = engine::GameObject::CreateUI("PersistentCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto* element = engine::GameObject::CreateUI("InformationText", canvas->GetTransform());
    text = element->AddComponent<engine::Text>();
    element->SetActive(false);
    controller = canvas->AddComponent<InformationTextController>();
    controller->SetSceneReferences({text});
    // One step before the tests begin lets the new components start.
    world.Step();
  }

  bool Showing() const { return text->GetGameObject()->ActiveSelf(); }
  float Y() const { return text->GetRectTransform()->GetAnchoredPosition().y; }
  float Scale() const { return text->GetRectTransform()->GetLocalScale().x; }

  HeadlessWorld world;
  engine::Text* text = nullptr;
  InformationTextController* controller = nullptr;
};

TEST_F(InformationTextControllerTest, AMessagePopsInDriftsFadesAndGoesAfterTwoPointNineSeconds) {
  controller->ShowInfoText("Ad not ready", 100.0f, 200.0f, false);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(text->GetText(), "Ad not ready");
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_FLOAT_EQ(Y(), 100.0f);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  // Ends the pop-in: full scale, with the drift barely begun.
  world.StepScaledSeconds(0.1, 0.005);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
  EXPECT_NEAR(Y(), 100.0f, 1.0f);
  // Now at 2.68 s, just short of the fade at 2.7 s: the height is almost at 100 + 200 = 300 and
  // the alpha is untouched.
  world.StepScaledSeconds(2.58, 0.005);
  EXPECT_NEAR(Y(), 300.0f, 0.1f);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  // At 2.80 s the fade is half way through its 0.2 s, so the alpha lies strictly between 0 and 1.
  world.StepScaledSeconds(0.12, 0.005);
  EXPECT_GT(text->GetAlpha(), 0.0f);
  EXPECT_LT(text->GetAlpha(), 1.0f);
  EXPECT_TRUE(Showing());
  // At 2.91 s the sequence has passed its 2.9 s end and hidden the element.
  world.StepScaledSeconds(0.11, 0.005);
  EXPECT_FALSE(Showing());
  EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
}

TEST_F(InformationTextControllerTest, ANewMessageCutsTheOldOneOffAndRunsItsFullTime) {
  controller->ShowInfoText("first", 0.0f, 100.0f, false);
  world.StepScaledSeconds(1.0);
  controller->ShowInfoText("second", 50.0f, 100.0f, false);
  EXPECT_EQ(text->GetText(), "second");
  EXPECT_FLOAT_EQ(Y(), 50.0f);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  // The first message would have ended 1.9 s from here; its end must not hide the second.
  world.StepScaledSeconds(2.85);
  // The second message is 2.85 s old here, 0.05 s before its own end.
  EXPECT_TRUE(Showing());
  EXPECT_EQ(text->GetText(), "second");
  world.StepScaledSeconds(0.1);
  EXPECT_FALSE(Showing());
  EXPECT_NEAR(Y(), 150.0f, 0.01f);
}

TEST_F(InformationTextControllerTest, WhilePausedOnlyATimeIndependentMessagePlays) {
  world.SetTimeScale(0);
  controller->ShowInfoText("paused", 0.0f, 100.0f, true);
  // Steps unscaled time, which still advances while the time scale is 0.
  world.StepSeconds(2.85);
  EXPECT_TRUE(Showing());
  world.StepSeconds(0.1);
  EXPECT_FALSE(Showing());

  controller->ShowInfoText("frozen", 0.0f, 100.0f, false);
  world.StepSeconds(5.0);
  // The element is active but stays in its starting state, at scale 0, because its sequence has
  // not advanced.
  EXPECT_TRUE(Showing());
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_FLOAT_EQ(Y(), 0.0f);
  EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
  world.SetTimeScale(1);
  // Once time runs again the message needs its full 2.9 s, since the 5 s of pause counted for
  // nothing.
  world.StepScaledSeconds(2.95);
  EXPECT_FALSE(Showing());
}

TEST_F(InformationTextControllerTest, EmptyTextAnimatesAndHideStopsAMessageWhereItIs) {
  controller->ShowInfoText("", 0.0f, 100.0f, false);
  EXPECT_TRUE(Showing());
  world.StepScaledSeconds(1.0);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_GT(Y(), 0.0f);
  const float y = Y();
  controller->HideInfoText();
  EXPECT_FALSE(Showing());
  world.StepScaledSeconds(3.0);
  EXPECT_FALSE(Showing());
  // The height has not moved in 3 s, which shows that the drift was killed and not merely hidden.
  EXPECT_FLOAT_EQ(Y(), y);
  controller->HideInfoText();  // nothing showing: harmless
}

TEST(InformationTextControllerMissingTest, WithoutATextElementAMessageIsLoggedNotShown) {
  HeadlessWorld world;
  auto* controller = engine::GameObject::Create("Registry")->AddComponent<InformationTextController>();
  controller->ShowInfoText("lost", 0.0f, 10.0f, true);
  controller->HideInfoText();
  world.StepSeconds(3.0);
  // Hiding without an element adds no warning, so the count stays at one.
  EXPECT_EQ(world.CountLog(engine::LogType::Warning, "lost"), 1);
}

}  // namespace
