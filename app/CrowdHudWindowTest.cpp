// The crowd runner's screens as the desktop window draws them after the real start-up: the run's
// HUD, the bonus room before and after three smashes, and the endless run's result popup.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/arcade/InfinityLevelEndPopup.h"
#include "game/arcade/InfinityLevelEndPopupArgs.h"
#include "game/arcade/crowd/BonusItemUI.h"
#include "game/arcade/crowd/BonusUI.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

int ColourCount(const Screenshot& shot) {
  std::set<int> colours;
  for (int y = 4; y < shot.height; y += 8) {
    for (int x = 4; x < shot.width; x += 8) {
      const engine::Color c = shot.At({static_cast<float>(x), static_cast<float>(y)});
      colours.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 + static_cast<int>(c.b * 15));
    }
  }
  return static_cast<int>(colours.size());
}

TEST(CrowdHudWindowTest, TheHudTheBonusRoomAndTheEndlessPopupAreDrawn) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  engine::SceneManager::LoadScene("CrowdRunnerScene");
  w.World().StepUntil([] { return engine::Engine::Instance().FindObjectOfType<CrowdRunLevelController>() != nullptr; },
                      600);
  w.World().StepSeconds(1.0);
  auto* level = engine::Engine::Instance().FindObjectOfType<CrowdRunLevelController>();
  ASSERT_NE(level, nullptr);

  // The waiting run: the leader's indicator with the count and the name, the course and level bars.
  const Screenshot hud = w.Shoot();
  hud.Keep("crowd-hud");
  EXPECT_GT(ColourCount(hud), 8);

  // The bonus room as a finished run opens it.
  BonusUI* room = level->GetBonusRoom();
  ASSERT_NE(room, nullptr);
  room->ShowBonusUI(nullptr);
  w.World().StepSeconds(0.8);
  const Screenshot closed = w.Shoot();
  closed.Keep("bonus-room");
  EXPECT_GT(ColourCount(closed), 8);

  // Three chests smashed by taps: the rewards, the get-more button and "NO THANKS".
  testing_support::TouchInjector touch;
  for (int i = 0; i < 3; ++i) {
    engine::Button* button = room->References()._bonusItemUIList[i * 4]->References()._bonusItemButton.Get();
    touch.PressScreen(engine::RectLayout::GetScreenCenter(button->GetGameObject()->GetRectTransform()));
    touch.Release();
    w.World().Step(2);
  }
  w.World().StepSeconds(3.2);
  EXPECT_EQ(room->OpenedBonusItemAmount(), 3);
  const Screenshot smashed = w.Shoot();
  smashed.Keep("bonus-smashed");
  EXPECT_GT(ColourCount(smashed), 8);
  room->HideBonusUI();

  // The endless run's result.
  ControllerManager::Instance()->PopupController->ShowInfinityLevelEndPopup(
      std::make_shared<InfinityLevelEndPopupArgs>(21, nullptr, nullptr));
  w.World().StepSeconds(1.0);
  ASSERT_NE(
      dynamic_cast<InfinityLevelEndPopup*>(ControllerManager::Instance()->PopupController->GetCurrentActivePopup()),
      nullptr);
  const Screenshot popup = w.Shoot();
  popup.Keep("endless-popup");
  EXPECT_GT(ColourCount(popup), 6);
}

}  // namespace
}  // namespace orvane
