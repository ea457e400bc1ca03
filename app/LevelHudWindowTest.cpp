/*
 * Opens a level in the real game window and checks what is drawn over and on the board, mostly by
 * comparing two pictures that differ in one switched-off thing. The fixture starts the game, sets
 * the level number and loads the gameplay scene; `course` then points at that scene's controller
 * and is the way in to the HUD, the combo text and the light. Hiding the combo text isolates its
 * glyph pixels, which are sorted into hue bands, and turning off the light's shadows isolates the
 * shadow of the pile. Opening the level again replaces `course`, so pointers taken from the old
 * scene must not be kept across it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/mesh/GraphicsSettings.h"
#include "engine/mesh/Light.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/PerformanceController.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/BoardPhysicsSettings.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/ComboRankFeedbackTextController.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/gameplay/course/GameplayStarBarUI.h"
#include "game/gameplay/course/GameplayUI.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::Screenshot;

// After the real start-up, a level opened the way the game opens it: the HUD drawn over the board.
class LevelHudWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    // Has to come before OpenLevel: the title checked later reads this number.
    ControllerManager::Instance()->UserController->SetUserLevel(12);
    OpenLevel();
  }
  // Opens the level scene anew (after the one open, when there is one) and waits for its start.
  void OpenLevel() {
    // The wait below relies on this Ref turning empty once the old controller is destroyed, which
    // a plain pointer could not tell. On the first call it is empty from the start.
    const engine::Ref<GamePlaySceneController> previous(course);
    course = nullptr;
    ControllerManager::Instance()->SceneLoadingController->OpenScene(
        std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
    // While the old scene still lives the search can return its controller, so `course` counts
    // only when `previous` is gone. Waiting for InGame as well keeps the tests from acting on a
    // level that is still being set up.
    ASSERT_TRUE(w.World().StepUntil(
        [this, &previous] {
          course = engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
          return !previous && course != nullptr && course->CurrentState == GameStates::InGame;
        },
        600));
    // Lets the scene fade run out; a half-faded picture would shift the colours the tests compare.
    w.World().StepSeconds(GameWindow::kFadeSeconds + 1.5);
  }
  // The pixels inside `area` where `shot` differs from `without`.
  static std::vector<Color> Changed(const Screenshot& shot, const Screenshot& without, const engine::Rect& area,
                                    float threshold) {
    std::vector<Color> changed;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        if (Distance(shot.At(p), without.At(p)) >= threshold) changed.push_back(shot.At(p));
      }
    }
    return changed;
  }

  GameWindow w{testing_support::BoardWorldOptions()};
  GamePlaySceneController* course = nullptr;
};

TEST_F(LevelHudWindowTest, TheHudShowsTheLevelTheTimeTheStarsAndTheCombo) {
  const GameplayUI* hud = course->GetSceneReferences()._gameplayUI.Get();
  ASSERT_NE(hud, nullptr);
  const testing_support::Screenshot shot = w.Shoot();
  shot.Keep("level-hud");
  // The pause button's face is drawn at its place, and the title reads the level.
  engine::RectTransform* pause = hud->GetSceneReferences()._pauseButton->GetGameObject()->GetRectTransform();
  const Color face = shot.At(engine::RectLayout::GetScreenCenter(pause) + engine::Vec2(0, 40));
  EXPECT_LT(Distance(face, Color::FromBytes(0x3A, 0x4C, 0x82, 255)), 0.2f);
  EXPECT_EQ(hud->GetSceneReferences()._levelText->GetText(), "关卡12");

  // Merges: their stars fly to the bar, the combo grows.
  for (int i = 0; i < 3; ++i) course->OnPairItemMergeCompleted(10, engine::Vec3(0.5f * i, 1.0f, 16.0f));
  // Short enough to catch the stars in flight. The count is read only after a further 1.5 seconds,
  // when they have reached the bar.
  w.World().StepSeconds(0.35);
  w.Shoot().Keep("level-hud-stars-flying");
  w.World().StepSeconds(1.5);
  const testing_support::Screenshot combo = w.Shoot();
  combo.Keep("level-hud-combo");
  EXPECT_EQ(course->GetSceneReferences()._gameplayStarBarUI->GetCollectedStarCount(), 6);

  // A combo rank mid-rise.
  if (auto* rank = course->GetSceneReferences()._comboRankFeedbackTextController.Get()) {
    rank->ShowComboRankFeedbackTextWithColor("Cool!", {0, 420, 0}, Color(1.0f, 0.9216f, 0.0157f, 1.0f), 15.0f, false);
    w.World().StepSeconds(0.3);
    w.Shoot().Keep("level-hud-combo-rank");
  }
}

// Hue bands of a clearly coloured pixel: 0 red to yellow, 1 green, 2 blue to violet; -1 for a
// pale or grey one.
int HueBand(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b});
  const float lo = std::min({c.r, c.g, c.b});
  if (hi - lo < 0.3f) return -1;
  float hue;
  // The exact comparison works because `hi` is a copy of one of the channels. Adding 6 before fmod
  // lifts negative hues into range: (1, 0, 0.5) gives 5.5 * 60 = 330, which still counts as red.
  if (hi == c.r) {
    hue = 60.0f * std::fmod((c.g - c.b) / (hi - lo) + 6.0f, 6.0f);
  } else if (hi == c.g) {
    hue = 60.0f * ((c.b - c.r) / (hi - lo) + 2.0f);
  } else {
    hue = 60.0f * ((c.r - c.g) / (hi - lo) + 4.0f);
  }
  if (hue < 70.0f || hue >= 330.0f) return 0;
  return hue < 170.0f ? 1 : 2;
}

TEST_F(LevelHudWindowTest, TheHigherComboRanksArePaintedWithTheirFaceTextures) {
  ComboRankFeedbackTextController* rank = course->GetSceneReferences()._comboRankFeedbackTextController.Get();
  ASSERT_NE(rank, nullptr);
  engine::Text* text = rank->GetSceneReferences()._comboRankFeedbackText.Get();
  struct Case {
    const char* text;
    bool rainbow;
    Vec2 scale;
  };
  for (const Case& c : {Case{"Awesome!", false, {1, 1}}, Case{"Perfect!", true, {0, 0.5f}}}) {
    rank->ShowComboRankFeedbackTextWithAnimatedTexture(
        c.text, {0, 420, 0}, c.rainbow ? rank->RainbowTexture() : rank->OrangeGradientTexture(), c.scale, {0, 1.5f},
        15.0f, false);
    // Two pictures a third of a second apart: the face has scrolled half its height between them.
    std::vector<Color> glyphs;
    // The scroll speed of 1.5 over a third of a second makes the half height. Both pictures'
    // pixels go into one pool, so a hue out of sight in one can still be counted from the other.
    for (int picture = 0; picture < 2; ++picture) {
      w.World().StepSeconds(picture == 0 ? 0.3 : 1.0 / 3.0);
      const Screenshot shot = w.Shoot();
      if (picture == 0) shot.Keep(c.rainbow ? "combo-rank-perfect" : "combo-rank-awesome");
      // No time is stepped between hiding the text and the second picture, so what differs inside
      // its rectangle is the glyphs. The text is shown again before the next round, which needs it
      // on screen.
      text->GetGameObject()->SetActive(false);
      const Screenshot without = w.Shoot();
      text->GetGameObject()->SetActive(true);
      const std::vector<Color> seen =
          Changed(shot, without, engine::RectLayout::GetWorldRect(text->GetGameObject()->GetRectTransform()), 0.3f);
      EXPECT_GT(seen.size(), 500u) << c.text;
      glyphs.insert(glyphs.end(), seen.begin(), seen.end());
    }
    ASSERT_FALSE(glyphs.empty());
    int bands[3] = {0, 0, 0};
    int white = 0;
    // White and pale pixels join no band but stay in the divisor of `share`, so the three bands
    // need not add up to 1.
    for (const Color& p : glyphs) {
      if (std::min({p.r, p.g, p.b}) > 0.8f) ++white;
      if (const int band = HueBand(p); band >= 0) ++bands[band];
    }
    const auto share = [&glyphs](int n) { return static_cast<float>(n) / static_cast<float>(glyphs.size()); };
    EXPECT_LT(share(white), 0.1f) << c.text << " is not plain white";
    // The rainbow must show over 5 percent of each band. The orange face must keep over 80 percent
    // in band 0, which leaves room for pale edge pixels but hardly for green or blue.
    if (c.rainbow) {
      for (int band = 0; band < 3; ++band) EXPECT_GT(share(bands[band]), 0.05f) << c.text << " band " << band;
    } else {
      EXPECT_GT(share(bands[0]), 0.8f) << c.text << " in orange tones";
      EXPECT_LT(share(bands[1] + bands[2]), 0.03f) << c.text;
    }
    rank->HideComboRankFeedbackText();
  }
}

// The device grade's rendering quality: at High the pile casts its shadow onto the board (the
// picture without the light's shadows is lighter there and nowhere darker); at Low nothing does.
TEST_F(LevelHudWindowTest, ThePileCastsAShadowAtHighAndNoneAtLow) {
  struct Case {
    PerformanceLevel grade;
    const char* quality;
    bool shadows;
  };
  for (const Case& c : {Case{PerformanceLevel::High, "High", true}, Case{PerformanceLevel::Low, "Low", false}}) {
    // High is expected to be the grade after start-up, so that case uses the level already open.
    // For Low the preference must be written before InitializeVariables reads it, and the level
    // opened after that, so that the scene starts under the new grade.
    if (c.grade != PerformanceLevel::High) {
      engine::Preferences::SetInt(std::string(PerformanceController::kUserPerformanceLevelKey),
                                  static_cast<int>(c.grade));
      ControllerManager::Instance()->PerformanceController->InitializeVariables();
      OpenLevel();
    }
    ASSERT_EQ(ControllerManager::Instance()->PerformanceController->CurrentPerformanceLevel(), c.grade);
    EXPECT_EQ(engine::GraphicsSettings::CurrentRenderPipeline().name, c.quality);
    // Fetched anew for each case, since OpenLevel has replaced the scene the previous light
    // belonged to.
    engine::Light* sun = course->GetSceneReferences()._directionalLight.Get();
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.9f);
    const Screenshot shot = w.Shoot();
    shot.Keep(std::string("board-") + c.quality);
    // Shadows are the one thing changed between the two pictures, and they are put back
    // afterwards.
    sun->shadows = engine::LightShadows::None;
    const Screenshot unshadowed = w.Shoot();
    sun->shadows = engine::LightShadows::Soft;
    int darker = 0;
    int lighter = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const Color a = shot.At(p);
        const Color b = unshadowed.At(p);
        // Positive where the shadowed picture is darker, summed over three channels. Going from
        // 0.45 to 0.40 in each gives 0.15 and counts; a drop of 0.01 in each gives 0.03 and is
        // ignored.
        const float d = (b.r + b.g + b.b) - (a.r + a.g + a.b);
        if (d > 0.06f) ++darker;
        if (d < -0.06f) ++lighter;
      }
    }
    // For a 540 x 960 picture the limits are over 10368 darker pixels and under 518 lighter ones.
    // At Low both counts must be exactly zero, because switching off shadows that are not drawn
    // changes nothing.
    const int pixels = shot.width * shot.height;
    if (c.shadows) {
      EXPECT_GT(darker, pixels / 50) << "the shadow of the pile";
      EXPECT_LT(lighter, pixels / 1000);
    } else {
      EXPECT_EQ(darker, 0) << c.quality;
      EXPECT_EQ(lighter, 0) << c.quality;
    }
  }
}

}  // namespace
}  // namespace orvane
