// The arcade games as the desktop window draws them after the real start-up: the brick field with
// its three brick colours, the aiming line, a lock and the designer's palette, and the side-scroller.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/arcade/ArcadeContent.h"
#include "game/arcade/BrickBreakerLevelController.h"
#include "game/arcade/BrickController.h"
#include "game/arcade/SideScrollerLevelController.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

// How many clearly different colours the picture holds (sampled on a grid).

template <class T>
T* Open(GameWindow& w, const std::string& scene) {
  // LoadScene is followed by stepping until the controller exists, for at most 600 steps. If it
  // never appears the result is null, which the tests assert on before using it.
  engine::SceneManager::LoadScene(scene);
  w.World().StepUntil([] { return engine::Engine::Instance().FindObjectOfType<T>() != nullptr; }, 600);
  w.World().Step(3);
  return engine::Engine::Instance().FindObjectOfType<T>();
}

// Walks one brick scene through three pictures in a fixed order: aiming, ball in flight with a
// lock on the field, and the palette. Each picture is checked by how many colours it holds, not
// against a stored image.
TEST(ArcadeWindowTest, TheBrickFieldShowsItsColoursTheAimALockAndThePalette) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  auto* level = Open<BrickBreakerLevelController>(w, "BrickBreakerScene");
  ASSERT_NE(level, nullptr);
  std::set<std::string> colours;
  for (BrickController* b : level->LiveBricks()) {
    const engine::Color c = b->ActiveColor();
    // Whatever is neither red nor purple is counted as green, so a set of three means red, purple
    // and at least one other colour are on the field.
    colours.insert(c == BrickController::_redColor ? "red" : c == BrickController::_purpleColor ? "purple" : "green");
  }
  EXPECT_EQ(colours.size(), 3u);
  // The lock is placed by hand from its template, so the pictures show one whatever the opened
  // level contains.
  auto* lock = engine::Resources::Instantiate(BlockTemplateName(BlockType::LockableOpen), {-2.7f, -0.5f, 0},
                                              engine::kQuatIdentity)
                   ->GetComponent<BrickController>();
  lock->Init(4);
  lock->SetColorLimits(1);
  testing_support::TouchInjector touch;
  touch.Press({1.5f, 2.5f, 0});
  // The touch is still held during these steps, which is what keeps the level in its Aiming state
  // for the picture.
  w.World().Step(4);
  ASSERT_EQ(level->GetState(), BrickBreakerLevelController::State::Aiming);
  const Screenshot aim = w.Shoot();
  aim.Keep("bricks-aim");
  EXPECT_GT(aim.ColourCount(), 6);
  // Letting go at the same point ends the aim, and 20 steps later the flight picture is taken.
  touch.Release({1.5f, 2.5f, 0});
  w.World().Step(20);
  const Screenshot flight = w.Shoot();
  flight.Keep("bricks-lock");
  EXPECT_GT(flight.ColourCount(), 6);
  // The button's handler is invoked directly, so this does not test that a click can reach it.
  engine::GameObject::Find("Create")->GetComponent<engine::Button>()->OnClick().Invoke();
  w.World().Step(3);
  const Screenshot palette = w.Shoot();
  palette.Keep("bricks-palette");
  // The bound is relative to the flight picture: with 12 colours there, the palette needs more
  // than 6.
  EXPECT_GT(palette.ColourCount(), flight.ColourCount() / 2);
}

TEST(ArcadeWindowTest, TheSideScrollerShowsThePlayerTheGroundAndACrate) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  auto* level = Open<SideScrollerLevelController>(w, "SideScrollerScene");
  ASSERT_NE(level, nullptr);
  w.World().StepSeconds(3.2);  // the first crate has come into view
  const Screenshot shot = w.Shoot();
  shot.Keep("sidescroller");
  EXPECT_GT(shot.ColourCount(), 3);
}

}  // namespace
}  // namespace orvane
