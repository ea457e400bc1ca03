// The testers' debug panel in the window: F12 through SDL's queue opens and closes it without the
// game seeing the key, and the open panel is drawn over the menu with the options' values.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "app/DebugPanelWindow.h"
#include "app/WindowTestSupport.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

Screenshot ShootWithPanel(GameWindow& w, orvane_app::DebugPanelWindow& panel) {
  w.Renderer().RenderNow();
  // ImGui lays a new window out in its first frame; the second shows it settled.
  for (int i = 0; i < 2; ++i) {
    w.Target().Bind();
    panel.Draw();
  }
  Screenshot shot;
  shot.width = w.Target().Width();
  shot.height = w.Target().Height();
  shot.rgba = w.Target().ReadPixels();
  return shot;
}

int DistinctColours(const Screenshot& shot) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 97) {
    colours.insert(shot.rgba[i] | shot.rgba[i + 1] << 8 | shot.rgba[i + 2] << 16);
  }
  return static_cast<int>(colours.size());
}

TEST(DebugPanelWindowTest, F12OpensThePanelOverTheMenuAndClosesIt) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  orvane_app::DebugPanelWindow panel(w.Win());
  const Screenshot menu = w.Shoot();

  PushKey(SDLK_F12, true);
  PushKey(SDLK_F12, false);
  w.Input().Pump(w.World().Engine());
  w.World().Step(2);
  ASSERT_TRUE(panel.IsOpen());

  const Screenshot shot = ShootWithPanel(w, panel);
  shot.Keep("debug-panel");
  EXPECT_GT(DistinctColours(shot), 8) << "the panel's picture is one flat colour";
  // The panel's window sits in the top-left corner, over the menu.
  int changed = 0;
  for (float y = 0.75f; y < 0.95f; y += 0.02f) {
    const engine::Vec2 p{shot.width * 0.3f, shot.height * y};
    const engine::Color a = menu.At(p), b = shot.At(p);
    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f) ++changed;
  }
  EXPECT_GT(changed, 3) << "no panel drawn over the menu";

  // A click on "Add 1000 Gold" (window points, from the top left) acts at once and stays with the
  // panel.
  orvane::UserController& user = *orvane::ControllerManager::Instance()->UserController;
  const int gold = user.GetGold();
  PushMouse(SDL_MOUSEMOTION, 60, 276);
  PushMouse(SDL_MOUSEBUTTONDOWN, 60, 276);
  w.Input().Pump(w.World().Engine());
  panel.Draw();
  PushMouse(SDL_MOUSEBUTTONUP, 60, 276);
  w.Input().Pump(w.World().Engine());
  panel.Draw();
  EXPECT_EQ(user.GetGold(), gold + 1000);

  PushKey(SDLK_F12, true);
  PushKey(SDLK_F12, false);
  w.Input().Pump(w.World().Engine());
  EXPECT_FALSE(panel.IsOpen());
}

}  // namespace
