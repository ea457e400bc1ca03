/*
 * Plays real levels through CourseGame and checks what the HUD and the camera show after simulated
 * time has passed. Open starts a level and walks from the course to the HUD components through
 * their scene references, so a fixture test calls it before it touches any of the pointers. The
 * tests then change the course or call a component directly, step the world and read back texts,
 * fills, positions and active flags. Two tests do without the fixture: the bottom panel needs a
 * new game for each profile, and the smoothing function needs no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/particles/TextureLibrary.h"
#include "engine/ui/RectLayout.h"
#include "game/core/TimeController.h"
#include "game/gameplay/course/CameraFollowController.h"
#include "game/gameplay/course/ClockUI.h"
#include "game/gameplay/course/ComboBarUI.h"
#include "game/gameplay/course/ComboRankFeedbackTextController.h"
#include "game/gameplay/course/CountdownBarUI.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/gameplay/course/LevelCourseTestSupport.h"
#include "game/gameplay/levels/LevelController.h"

namespace orvane {
namespace {

using testing_support::CourseGame;

// A level under way in the gameplay scene the game opens, with its HUD.
class GameplayHudTest : public ::testing::Test {
 protected:
  // The order matters: the countdown and the combo bar are reached through `ui`, and `ui`, the
  // star bar and the rank text through `course`. Each call reads all the pointers again, so a test
  // that opens several levels in turn works with the components of the latest one. It returns void
  // because ASSERT_TRUE can only be used in such a function.
  void Open(int level = 12) {
    ASSERT_TRUE(game.OpenLevel(level));
    course = game.Course();
    ui = course->GetSceneReferences()._gameplayUI.Get();
    countdown = ui->GetSceneReferences()._countdownBarUI.Get();
    combo = ui->GetSceneReferences()._comboBarUI.Get();
    stars = course->GetSceneReferences()._gameplayStarBarUI.Get();
    rank = course->GetSceneReferences()._comboRankFeedbackTextController.Get();
  }
  std::string CountdownText() const { return countdown->GetSceneReferences()._countdownText->GetText(); }
  std::string StarText() const { return stars->GetSceneReferences()._starCountText->GetText(); }

  CourseGame game;
  // These only point into the scene that `game` opened, and stay null until Open has run.
  GamePlaySceneController* course = nullptr;
  GameplayUI* ui = nullptr;
  CountdownBarUI* countdown = nullptr;
  ComboBarUI* combo = nullptr;
  GameplayStarBarUI* stars = nullptr;
  ComboRankFeedbackTextController* rank = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The top of the HUD

TEST_F(GameplayHudTest, TheTitleNamesTheLevelAndThePauseButtonIsUsableOnlyWhilePlaying) {
  Open(12);
  EXPECT_EQ(ui->GetSceneReferences()._levelText->GetText(), "关卡12");
  engine::Button& pause = *ui->GetSceneReferences()._pauseButton;
  EXPECT_TRUE(pause.GetInteractable());
  // `pause` refers to the same button before and after the loss, so the two interactable checks
  // compare one object in two game states.
  ASSERT_TRUE(game.LoseByTimeOver());
  EXPECT_FALSE(pause.GetInteractable());
  EXPECT_TRUE(pause.GetGameObject()->ActiveInHierarchy()) << "it stays visible";
}

TEST_F(GameplayHudTest, APressOnThePauseButtonPausesTheLevelAndNeverReachesTheBoard) {
  Open(12);
  game.world.StepSeconds(1.0);  // the scene change's fade ends
  engine::RectTransform* pause = ui->GetSceneReferences()._pauseButton->GetGameObject()->GetRectTransform();
  // The injector presses in screen pixels, so the button's centre is converted first.
  const engine::Vec2 point = engine::RectLayout::GetScreenCenter(pause);
  testing_support::TouchInjector touch(game.Camera());
  touch.PressScreen(point);
  game.world.Step(1);
  // Checked while the finger is still down, because a board that had seen the press could
  // highlight an item before the release.
  EXPECT_EQ(game.Board()->GetHighlightedPairMatchItem(), nullptr);
  // The release is at the same point as the press, so it ends a click on the button and not a
  // drag.
  engine::Input::ReleaseFinger(0, point);
  game.world.Step(1);
  // The popup is recognised by its log line, and a count of exactly 1 also rules out a second
  // opening from the same click.
  EXPECT_EQ(game.SupportLinesContaining("INFO [PopupController] ShowPauseGamePopup"), 1);
  EXPECT_TRUE(game.Board()->GetHoldingMatchTiles().empty());
}

TEST_F(GameplayHudTest, TheCountdownReadsMinutesAndSecondsAndFollowsTheCourseOnItsOwnSecond) {
  Open(12);
  struct Case {
    int seconds;
    const char* text;
  };
  // The hours appear only from 3600 s on, and each field keeps two digits: 3725 s is 1 h, 2 min
  // and 5 s, hence 01:02:05, while 75 s stays at 01:15.
  for (const Case c :
       {Case{75, "01:15"}, Case{3600, "01:00:00"}, Case{59, "00:59"}, Case{0, "00:00"}, Case{3725, "01:02:05"}}) {
    // No frame passes between the write and the check, so the course's own refresh can't replace
    // the text.
    countdown->UpdateCountdownSecondsText(c.seconds);
    EXPECT_EQ(CountdownText(), c.text) << c.seconds;
  }
  // The refresh writes the course's value once a second: at most a second behind it.
  course->CountdownSeconds = 3;
  game.StepScaled(1.05);
  EXPECT_EQ(CountdownText(), TimeController::GetPrettyTimeTextAlternate(course->CountdownSeconds, true));
  // With the counter at 0 the text shows 00:00 for the second before the loss, then stays.
  ASSERT_TRUE(game.world.StepUntil([&] { return course->CountdownSeconds == 0; }, 300));
  game.StepScaled(0.95);
  EXPECT_EQ(course->CurrentState, GameStates::InGame);
  EXPECT_EQ(CountdownText(), "00:00");
  // Together with the 0.95 s above this makes 1.05 s, so the loss is held to a narrow window
  // around one full second at 0.
  game.StepScaled(0.1);
  EXPECT_EQ(course->CurrentState, GameStates::AfterGame);
  EXPECT_FALSE(countdown->IsCountdownRunning());
  EXPECT_EQ(CountdownText(), "00:00");
}

TEST_F(GameplayHudTest, TheClockTicksOnceItsFirstWaitIsOver) {
  Open(12);
  const ClockUI* clock = engine::Engine::Instance().FindObjectOfType<ClockUI>();
  ASSERT_NE(clock, nullptr);
  game.world.StepSeconds(1.0);
  EXPECT_TRUE(clock->IsPlaying());
}

// ---------------------------------------------------------------------------------------------
// The combo bar and the combo-rank text

TEST_F(GameplayHudTest, TheComboBarShowsTheAmountAndFillsAgainstTheTimeTheLastMergeSet) {
  // An amount is measured against the time of the amount before it. At combo 2 with 10 s left the
  // divisor is the 10 s of combo 1, so the bar is full; with nothing left it is empty at whatever
  // amount.
  struct Case {
    int amount;
    float left;
    float fill;
  };
  // A fresh 10 s at combo 1 fills to 0.9, and at the cap 10 × 0.9^19 s against 10 × 0.9^18 s too.
  for (const Case c : {Case{1, 10.0f, 0.9f}, Case{20, 10.0f * std::pow(0.9f, 19.0f), 0.9f}, Case{2, 10.0f, 1.0f},
                       Case{7, 0.0f, 0.0f}}) {
    EXPECT_NEAR(ComboBarUI::FillTarget(c.amount, c.left), c.fill, 1e-4f) << c.amount;
  }
  Open(12);
  course->ComboAmount = 7;
  // Half of the time that the bar for x7 is measured against, so the target starts at about 0.5.
  course->ComboLeftTime = GamePlaySceneController::ComboTime(6) * 0.5f;
  game.world.Step(2);
  EXPECT_EQ(combo->GetSceneReferences()._comboText->GetText(), "x7");
  // The fill eases towards its target at 20 × the frame time.
  const float before = combo->GetSceneReferences()._comboFillImage->GetFillAmount();
  game.world.Step(1);
  const float after = combo->GetSceneReferences()._comboFillImage->GetFillAmount();
  const float target = course->ComboLeftTime / GamePlaySceneController::ComboTime(6);
  // At 60 frames a second one frame closes 20/60, a third, of the gap: from 0.8 towards 0.5 the
  // fill would go to 0.7. The tolerance leaves room for the target moving during that frame.
  EXPECT_NEAR(after, before + (target - before) * (20.0f / 60.0f), 0.02f);
  game.StepScaled(0.5);
  // About 30 frames have each left two thirds of the gap, so only a small lag behind the moving
  // target can remain.
  EXPECT_NEAR(combo->GetSceneReferences()._comboFillImage->GetFillAmount(),
              course->ComboLeftTime / GamePlaySceneController::ComboTime(6), 0.02f);
}

TEST_F(GameplayHudTest, TheRowShowsTheComboBarFromLevelThreeOnly) {
  for (const auto& [level, shown] :
       {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}, std::pair{40, true}}) {
    // The levels are opened one after another, so each pass waits until the previous scene change
    // is over.
    ASSERT_TRUE(game.world.StepUntil([&] { return !game.Registry().SceneLoadingController->IsChangingScene(); }, 600));
    Open(level);
    // ActiveInHierarchy also counts a hidden parent, so the check holds whether the bar or its row
    // is switched off.
    EXPECT_EQ(combo->GetGameObject()->ActiveInHierarchy(), shown) << "level " << level;
  }
}

TEST_F(GameplayHudTest, AComboRankTextPopsRisesFadesAndHidesAndASecondOneReplacesTheFirst) {
  Open(12);
  engine::Text& text = *rank->GetSceneReferences()._comboRankFeedbackText;
  engine::RectTransform* rect = text.GetGameObject()->GetRectTransform();
  rank->ShowComboRankFeedbackTextWithColor("Cool!", {10, 200, 0}, engine::Color(1, 0.9216f, 0.0157f, 1), 15, false);
  EXPECT_TRUE(text.GetGameObject()->ActiveSelf());
  // No frame has run yet: the call itself sets the scale to zero, and the pop grows from there to
  // full size within 0.12 s.
  EXPECT_EQ(rect->GetLocalScale(), engine::Vec3(0.0f));
  game.StepScaled(0.12);
  EXPECT_NEAR(rect->GetLocalScale().x, 1.0f, 1e-4f);
  // The text is drawn with its own copy of the font material, which carries the face.
  const engine::Material* drawn = text.GetMaterial().get();
  ASSERT_NE(drawn, nullptr);
  // The pointer is kept for the second text below, which must reuse this material and change only
  // its properties.
  EXPECT_EQ(drawn, rank->GetTextMaterial());
  EXPECT_NE(drawn, rank->GetSceneReferences()._sharedFontMaterial.get());
  EXPECT_EQ(drawn->GetTexture(engine::Text::kFaceTexProperty), "");
  EXPECT_FLOAT_EQ(drawn->GetFloat(engine::Text::kFaceUVSpeedYProperty), 0.0f);
  game.StepScaled(0.5);
  rank->ShowComboRankFeedbackTextWithAnimatedTexture("Awesome!", {0, 100, 0}, rank->OrangeGradientTexture(), {1, 1},
                                                     {0, 1.5f}, 15, false);
  EXPECT_EQ(text.GetMaterial().get(), drawn);
  EXPECT_EQ(drawn->GetTexture(engine::Text::kFaceTexProperty), rank->OrangeGradientTexture());
  EXPECT_NE(engine::TextureLibrary::Find(rank->OrangeGradientTexture()), nullptr) << "the scene has its pixels";
  EXPECT_FLOAT_EQ(drawn->GetFloat(engine::Text::kFaceUVSpeedYProperty), 1.5f);
  EXPECT_EQ(rank->GetSceneReferences()._sharedFontMaterial->GetTexture(engine::Text::kFaceTexProperty), "")
      << "the shared font material is never changed";
  EXPECT_EQ(text.GetText(), "Awesome!");
  EXPECT_EQ(rect->GetAnchoredPosition(), engine::Vec2(0, 100));
  EXPECT_EQ(text.GetColor(), engine::Color(1, 1, 1, 1)) << "a textured face is drawn white";
  game.StepScaled(1.4);
  // The start height of 100 plus the rise of 15 passed to the call.
  EXPECT_NEAR(rect->GetAnchoredPosition().y, 115.0f, 1e-3f);
  // This also shows that the first text's animation was dropped. It was 0.62 s old when the second
  // began, so with the same length, between 1.4 and 1.7 s, it would have hidden the text 0.78 to
  // 1.08 s into the second one.
  EXPECT_TRUE(text.GetGameObject()->ActiveSelf());
  game.StepScaled(0.3);
  EXPECT_FALSE(text.GetGameObject()->ActiveSelf());
  EXPECT_FALSE(rank->IsAnimating());
}

// ---------------------------------------------------------------------------------------------
// The star bar

TEST_F(GameplayHudTest, FifteenEndGameStarsWorthFortyFifteenthsLandInStepsOfTwoOrThreeAndEndFortyHigher) {
  Open(12);
  stars->SetCollectedStarCount(7);
  // The starting count is the first entry, so every later entry has a predecessor to compare with.
  std::vector<int> shown{stars->GetCollectedStarCount()};
  for (int i = 0; i < 15; ++i) {
    stars->CollectStarAB(CollectStarPlaces::EndGame, 40.0f / 15.0f);
    // Waiting for each star before sending the next gives every landing its own entry in `shown`.
    ASSERT_TRUE(game.world.StepUntil([&] { return stars->GetCollectedStarCount() != shown.back(); }, 60));
    shown.push_back(stars->GetCollectedStarCount());
  }
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const int step = shown[i] - shown[i - 1];
    EXPECT_TRUE(step == 2 || step == 3) << i << ": " << step;
    // The shown count is the running total rounded, halves to even.
    EXPECT_EQ(shown[i], static_cast<int>(std::nearbyint(7.0 + 40.0 * static_cast<double>(i) / 15.0))) << i;
  }
  EXPECT_EQ(shown.back(), 47);
  game.StepScaled(0.3);
  EXPECT_EQ(StarText(), "47") << "the text has counted up to it";
}

TEST_F(GameplayHudTest, AMergeStarFlightLandsEvenDuringThePauseAndAddsOne) {
  Open(12);
  const int before = stars->GetCollectedStarCount();
  // The star flies on the canvas, so the board position is converted before it is passed on.
  stars->CollectStarFromGivenPosition(course->InverseGameplayWorldPositionToCanvasWorldPosition({0, 1, 16}));
  stars->CollectComboRewardStarFromGivenPosition(course->InverseGameplayWorldPositionToCanvasWorldPosition({0, 1, 16}));
  // Set after both flights have started, so they have to finish while the level is paused. Each
  // adds one, which gives the two expected below.
  course->SetIsGamePaused(true);
  game.world.StepSeconds(1.0);
  EXPECT_EQ(stars->GetCollectedStarCount(), before + 2);
  EXPECT_EQ(StarText(), std::to_string(before + 2));
  course->SetIsGamePaused(false);
}

TEST_F(GameplayHudTest, ABoardPositionMapsToTheCanvasPointThatShowsIt) {
  Open(12);
  engine::Camera* camera = game.Camera();
  for (const engine::Vec3 world : {engine::Vec3(0, 1, 16), engine::Vec3(-2, 0.5f, 20), engine::Vec3(1.5f, 1, 13)}) {
    const engine::Vec3 onCanvas = course->InverseGameplayWorldPositionToCanvasWorldPosition(world);
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    // The canvas's world x and y are compared directly with screen pixels, to within half a pixel.
    // The three points differ in side, height and depth, so an error in one axis can't hide.
    EXPECT_NEAR(onCanvas.x, screen.x, 0.5f);
    EXPECT_NEAR(onCanvas.y, screen.y, 0.5f);
  }
}

// ---------------------------------------------------------------------------------------------
// The bottom panel

TEST(GameplayHudBottomPanelTest, TheBottomPanelSitsAboveTheBannerByTheViewWidthOverTheBannersMultiplier) {
  struct Case {
    bool adsRemoved;
    int adaptiveBanner;
    float multiplier;
  };
  // With ads removed the banner status makes no difference. Otherwise the smaller multiplier lifts
  // the panel higher: a view 6 wide gives about 47.6 for 0.126 and 44.1 for 0.136, against 8.0 for
  // 0.7485.
  for (const Case c :
       {Case{true, 0, 0.7485f}, Case{false, 1, 0.126f}, Case{false, 0, 0.136f}, Case{true, 1, 0.7485f}}) {
    // A new game for each case, because the profile has to be set before the level opens and
    // places the panel.
    CourseGame game;
    game.User().SetAdsRemoved(c.adsRemoved);
    game.User().SetAdaptiveBannerLatestABStatus(c.adaptiveBanner);
    ASSERT_TRUE(game.OpenLevel(12));
    GamePlaySceneController& course = *game.Course();
    const GameplayUI& ui = *course.GetSceneReferences()._gameplayUI;
    const float width = course.GetSceneReferences()._levelController->GetOrthographicCameraBounds().size.x;
    // With a width of 0 the expected height would be 0 in all the cases, and the multipliers would
    // go untested.
    ASSERT_GT(width, 0.0f);
    EXPECT_NEAR(ui.GetSceneReferences()._bottomPanelTransform->GetAnchoredPosition().y, width / c.multiplier, 1e-3f)
        << c.adsRemoved << " " << c.adaptiveBanner;
    EXPECT_EQ(ui.GetSceneReferences()._bottomPanelTransform->GetAnchoredPosition().x, 0.0f);
  }
}

// ---------------------------------------------------------------------------------------------
// The camera

TEST_F(GameplayHudTest, PreparingALevelPutsAShakenOrMovedCameraBackToItsRestPose) {
  Open(12);
  CameraFollowController& follow = *course->GetSceneReferences()._cameraFollowController;
  engine::Transform* camera = game.Camera()->GetTransform();
  EXPECT_EQ(camera->GetPosition(), engine::Vec3(0, 17, 8));
  camera->SetPositionAndRotation({3, 5, 1}, engine::EulerToQuat({10, 20, 0}));
  game.Registry().PowerUpController->PreparePowerUp(PowerUpTypes::Shuffle);
  game.world.Step(3);
  follow.PrepareCamera();
  // No frame runs after PrepareCamera, so the exact match shows that the pose is set at once and
  // not eased back.
  EXPECT_EQ(camera->GetPosition(), engine::Vec3(0, 17, 8));
  const engine::Vec3 forward = camera->Forward();
  // The downward pitch is recovered from the view direction: the sine of 62 degrees is minus its
  // y. An x of 0 shows that the 20 degree turn is gone as well.
  EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 62.0f, 1e-3f);
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
}

TEST_F(GameplayHudTest, TheEndOfALevelClearsTheCamerasTargetSoNothingPullsItDuringTheResultPopups) {
  Open(12);
  CameraFollowController& follow = *course->GetSceneReferences()._cameraFollowController;
  engine::GameObject* target = engine::GameObject::Create("Target");
  follow.SetTargetTransform(target->GetTransform());
  follow.SetFollowTargetStatus(true);
  ASSERT_TRUE(game.LoseByTimeOver());
  EXPECT_EQ(follow.GetTargetTransform(), nullptr);
  EXPECT_FALSE(follow.GetFollowTargetStatus());
  // Taken after the loss and before the target moves, so any later difference could come only from
  // the camera still moving.
  const engine::Vec3 rest = game.Camera()->GetTransform()->GetPosition();
  target->GetTransform()->SetPosition({5, 5, 5});
  game.StepScaled(1.0);
  EXPECT_EQ(game.Camera()->GetTransform()->GetPosition(), rest);
}

TEST_F(GameplayHudTest, AFollowedTargetPullsOnlyTheChosenAxesSmoothlyAndASetTargetJumpsAtOnce) {
  Open(12);
  CameraFollowController& follow = *course->GetSceneReferences()._cameraFollowController;
  engine::Transform* camera = game.Camera()->GetTransform();
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->GetTransform()->SetPosition({1, 2, 3});
  // Set before the target, because the camera jumps as soon as it gets one: (1, 2, 3) plus (0, 10,
  // 0) is (1, 12, 3).
  follow.SetOffset({0, 10, 0});
  follow.SetTargetTransform(target->GetTransform());
  EXPECT_EQ(camera->GetPosition(), engine::Vec3(1, 12, 3)) << "a new target is taken at once";
  // Only z is followed. With all the axes on, the target's move to (4, 6, 9) would also draw the
  // camera to x 4 and y 16.
  follow.SetFollowAxes(false, false, true);
  follow.SetFollowTargetStatus(true);
  target->GetTransform()->SetPosition({4, 6, 9});
  game.world.Step(1);
  const engine::Vec3 early = camera->GetPosition();
  EXPECT_EQ(early.x, 1.0f);
  EXPECT_EQ(early.y, 12.0f);
  EXPECT_GT(early.z, 3.0f);
  EXPECT_LT(early.z, 9.0f) << "smoothed, not jumped";
  game.StepScaled(2.0);
  EXPECT_NEAR(camera->GetPosition().z, 9.0f, 1e-2f);
  EXPECT_EQ(camera->GetPosition().x, 1.0f);
  // With no offset on z the camera settles at the target's own 9.
  EXPECT_EQ(follow.GetCameraOffsetZ(), 0.0f);
}

TEST(CameraFollowControllerTest, TheSmoothingIsCriticallyDampedAndNeverOvershoots) {
  // SmoothDamp updates the velocity through its reference, so the same variable must be passed
  // from step to step for the motion to build up and slow down.
  float velocity = 0.0f;
  float position = 0.0f;
  float previous = position;
  // 120 steps of 1/60 s are 2 s, more than 13 times the smoothing time of 0.15 s, which is ample
  // for the last gap to fall below 0.001.
  for (int i = 0; i < 120; ++i) {
    position = CameraFollowController::SmoothDamp(position, 10.0f, velocity, 0.15f, 1.0f / 60.0f);
    EXPECT_GE(position, previous);
    EXPECT_LE(position, 10.0f);
    previous = position;
  }
  EXPECT_NEAR(position, 10.0f, 1e-3f);
  // Cleared so that the last check starts at rest: already on its target, the value must come back
  // exactly unchanged.
  velocity = 0.0f;
  EXPECT_EQ(CameraFollowController::SmoothDamp(2.0f, 2.0f, velocity, 0.15f, 0.016f), 2.0f);
}

}  // namespace
}  // namespace orvane
