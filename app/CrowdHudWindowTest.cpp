// The crowd runner's screens as the desktop window draws them after the real start-up: the run's
// HUD, the bonus room before and after three smashes, the endless run's result popup, and the
// endless course after six repeats.
#include <gtest/gtest.h>

#include <memory>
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
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdEndlessFloor.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "testing/CrowdRunPlayer.h"
#include "testing/TouchInjector.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

TEST(CrowdHudWindowTest, TheHudTheBonusRoomAndTheEndlessPopupAreDrawn) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  auto* level = w.OpenSceneWith<CrowdRunLevelController>("CrowdRunnerScene", 60);
  ASSERT_NE(level, nullptr);

  // The waiting run: the leader's indicator with the count and the name, the course and level bars.
  const Screenshot hud = w.Shoot();
  hud.Keep("crowd-hud");
  EXPECT_GT(hud.ColourCount(), 8);

  // The bonus room as a finished run opens it.
  BonusUI* room = level->GetBonusRoom();
  ASSERT_NE(room, nullptr);
  room->ShowBonusUI(nullptr);
  w.World().StepSeconds(0.8);
  const Screenshot closed = w.Shoot();
  closed.Keep("bonus-room");
  EXPECT_GT(closed.ColourCount(), 8);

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
  EXPECT_GT(smashed.ColourCount(), 8);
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
  EXPECT_GT(popup.ColourCount(), 6);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The endless course after six repeats, far past where a floor of fixed length reached: the road,
// its curbs and grass, the crowd and the course ahead drawn as in its first repeat.
TEST(CrowdHudWindowTest, TheEndlessCourseAfterSixRepeatsIsDrawnOnItsOwnFloor) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  ControllerManager::Instance()->SessionDataController->CrowdRunnerEndless = true;
  auto* level = w.OpenSceneWith<CrowdRunLevelController>("CrowdRunnerScene", 60);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->IsEndless());
  using testing_support::CrowdRunPlayer;
  CrowdRunPlayer::DisarmCourse(*level);
  level->ReleaseRun();
  const float goalZ = level->Courses().courses.front().checkpoints.front().z + 6.0f * level->EndlessRepeatLength();
  ASSERT_TRUE(w.World().StepUntil(
      [&] {
        CrowdRunPlayer::DisarmCourse(*level);
        CrowdRunPlayer::ThinCrowd(*level, 25);
        const CrowdAIController* leader = level->Crowd()->CrowdLeader.Get();
        return leader != nullptr && leader->GetTransform()->GetPosition().z > goalZ;
      },
      60 * 60 * 5));
  EXPECT_GT(level->GetEndlessFloor()->RecycledCount(), 30);
  const Screenshot course = w.Shoot();
  course.Keep("endless-course");
  EXPECT_GT(course.ColourCount(), 8);
}

}  // namespace
}  // namespace orvane
