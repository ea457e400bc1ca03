/*
 * Drives four reward popups through a real game window in a single test: the daily chest, the
 * wheel, the star quest's chest and the piggy bank. The fixture brings up a fake backend first and
 * then the game, so whatever the popups ask of a server is answered locally. Each popup is shown
 * through its controller, waited for, tapped where it has something to open, and photographed. The
 * pictures are compared with one of the scene taken before any popup. All four share one game
 * world, so each popup is closed before the next is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/profile/UserController.h"
#include "game/rewards/DailyRewardController.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/PiggyBankPopup.h"
#include "game/rewards/QuestController.h"
#include "game/rewards/QuestRewardPopup.h"
#include "game/rewards/WheelOfFortuneController.h"
#include "game/rewards/WheelOfFortunePopup.h"
#include "game/rewards/WheelOfFortuneSpinController.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

// The daily gifts' popups as the window draws them, each kept as a picture for a look.
class GiftsWindowTest : public ::testing::Test {
 protected:
  // The backend is running and the session token overridden before StartGame, so the game finds
  // both in place from its first frame. A failed ASSERT here makes googletest skip the test body.
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
  }
  // The overrides are set through a static call and belong to no fixture, so they are dropped
  // here. googletest runs this even after a failed SetUp.
  void TearDown() override { engine::Settings::ClearOverrides(); }
  ControllerManager& Registry() { return *ControllerManager::Instance(); }
  bool Answered(const std::function<bool()>& done) { return testing_support::StepUntilAnswered(w.World(), done); }
  bool Tap(const engine::Component* popup, const std::string& name) {
    return testing_support::TapNamed(w.World(), popup->GetGameObject(), name);
  }
  // The picture is not the bare menu: the popup covers part of it.
  void ExpectDrawnOver(const Screenshot& shot, const Screenshot& menu) {
    int differing = 0;
    // With four bytes to a pixel, the stride of 388 bytes samples the red byte of every 97th
    // pixel. A million-pixel picture gives about 10,300 samples, so passing needs roughly 1% of
    // them to differ. The loop stops at the end of the shorter picture.
    for (std::size_t i = 0; i < shot.rgba.size() && i < menu.rgba.size(); i += 4 * 97) {
      differing += shot.rgba[i] != menu.rgba[i];
    }
    EXPECT_GT(differing, 100);
  }

  // Declared before the window, so it is destroyed after it and outlives the game that talks to
  // it.
  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  GameWindow w;
};

TEST_F(GiftsWindowTest, TheOpenedChestTheWheelsRewardTheQuestChestAndThePiggyBankAreDrawn) {
  const Screenshot menu = w.Shoot();
  // Seeded before the popup is shown, so that random draws from here on repeat from run to run.
  engine::Random::InitState(3);
  Registry().DailyRewardController->ShowDailyRewardPopup();
  auto* daily = testing_support::StepUntilPopupShown<DailyRewardPopup>(w.World());
  ASSERT_NE(daily, nullptr);
  ASSERT_TRUE(Tap(daily, "Chest2"));
  ASSERT_TRUE(Answered([&] { return daily->IsChestOpened(); }));
  w.World().StepSeconds(2.5);
  Screenshot chest = w.Shoot();
  chest.Keep("daily_chest_opened");
  ExpectDrawnOver(chest, menu);
  Registry().PopupController->CloseActivePopupImmediate(nullptr);
  w.World().Step(3);

  Registry().WheelOfFortuneController->ShowWheelOfFortunePopup();
  auto* wheel = testing_support::StepUntilPopupShown<WheelOfFortunePopup>(w.World());
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(Tap(wheel, "FreeSpinButton"));
  auto* spin = testing_support::GameWorld::FindComponent<WheelOfFortuneSpinController>(wheel, "WheelHolder");
  ASSERT_TRUE(Answered([&] { return spin->IsSpinning; }));
  w.World().StepSeconds(1.0);
  Screenshot spinning = w.Shoot();
  // This picture is only kept for a look; the comparison with the menu is made on the reward panel
  // below.
  spinning.Keep("wheel_spinning");
  ASSERT_TRUE(Tap(wheel, "StopButton"));
  ASSERT_TRUE(w.World().StepUntil([&] { return !spin->IsStopping; }, 3000));
  w.World().StepSeconds(0.8);
  Screenshot reward = w.Shoot();
  reward.Keep("wheel_reward_panel");
  ExpectDrawnOver(reward, menu);
  Registry().PopupController->CloseActivePopupImmediate(nullptr);
  w.World().Step(3);

  Registry().UserController->SetCollectStarQuest(CollectStarQuestDTO{1000, 1000});
  engine::Random::InitState(5);  // the chest drawn: gold and one power-up
  Registry().QuestController->ShowCollectStarQuestPopup();
  auto* quest = testing_support::StepUntilPopupShown<QuestRewardPopup>(w.World());
  ASSERT_NE(quest, nullptr);
  ASSERT_TRUE(Tap(quest, "ClaimRewardButton"));
  w.World().StepSeconds(1.0);
  Screenshot questChest = w.Shoot();
  questChest.Keep("quest_chest_opened");
  ExpectDrawnOver(questChest, menu);
  Registry().PopupController->CloseActivePopupImmediate(nullptr);
  w.World().Step(3);

  // Level and gold are set before the popup is shown, so it opens on these values. It is the last
  // popup, so nothing closes it.
  Registry().UserController->SetUserLevel(12);
  Registry().UserController->SetPiggyBankCollectedGoldCount(1400);
  Registry().PiggyBankController->ShowPiggyBankPopup();
  auto* piggy = testing_support::StepUntilPopupShown<PiggyBankPopup>(w.World());
  ASSERT_NE(piggy, nullptr);
  Screenshot piggyShot = w.Shoot();
  piggyShot.Keep("piggy_bank_popup");
  ExpectDrawnOver(piggyShot, menu);
}

}  // namespace
}  // namespace orvane
