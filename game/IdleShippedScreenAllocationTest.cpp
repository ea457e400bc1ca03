// Idle frames of the shipped game's screens make no heap allocation: the menu as a returning
// player sees it (its pages, scroll views and level map), the store page open over it while its
// countdowns tick every second, the menu with the starter offer's side button pulsing, and a level
// in play that no one touches. Nor do the menu's frames while the star quest's fly-in runs, once
// one fly-in has warmed the icon pool and the tween memory.
// Its own binary: it replaces operator new to count allocations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/NotificationController.h"
#include "game/core/PerformanceController.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/TimeController.h"
#include "game/menu/CollectStarQuestUI.h"
#include "game/monetisation/InAppOfferBarUI.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopupArgs.h"
#include "game/profile/UserController.h"
#include "testing/AllocationCounter.h"
#include "testing/PopupTestSupport.h"
#include "testing/ShippedGame.h"

using testing_support::AllocationCounter;
using testing_support::ShippedGame;

namespace {

// The store in its full list with free gold not due and no video left today, so both of its
// countdowns write a new time into their labels every second.
bool OpenStoreWithCountdowns(ShippedGame& game) {
  orvane::ControllerManager& registry = *orvane::ControllerManager::Instance();
  registry.UserController->SetFreeGoldNextClaimTimestamp(registry.TimeController->GetClientUTCTimestamp() + 20000);
  registry.UserController->SetRewardedVideoRemainingLimit(0);
  registry.PopupController->ShowStorePopup(
      std::make_shared<orvane::StorePopupArgs>(orvane::ShowStoreLocations::MainMenu, nullptr, nullptr, nullptr));
  game.World().StepSeconds(1.0);
  auto* page = dynamic_cast<orvane::StorePage*>(registry.PopupController->GetCurrentActivePopup());
  if (page == nullptr) return false;
  page->ArrangeItemsAsStoreType(orvane::StoreTypes::Advanced);
  return true;
}

// The menu opened again for a player at level 5: the starter offer's popup comes by itself and is
// closed by its close button, leaving the offer's side button pulsing.
bool OpenMenuWithThePulsingStarterOffer(ShippedGame& game) {
  game.SetProgressTo(5);
  orvane::SceneLoadingController& loader = *orvane::ControllerManager::Instance()->SceneLoadingController;
  const std::string menu(orvane::GameConstants::TOKEN_SCENE_NAME_MENU);
  loader.OpenScene(menu, false);
  if (!game.World().StepUntil(
          [&] { return engine::SceneManager::GetActiveScene().name == menu && !loader.IsChangingScene(); }, 1200)) {
    return false;
  }
  if (!testing_support::CloseOfferPopupByTouch(game.World())) return false;
  for (const orvane::InAppOfferBarUI* bar : engine::Engine::Instance().FindObjectsOfType<orvane::InAppOfferBarUI>()) {
    if (bar->GetSceneReferences()._currentInAppOfferType == orvane::InAppOfferTypes::StarterOffer) {
      return bar->IsPulsing();
    }
  }
  return false;
}

struct IdleScreen {
  const char* name;
  std::function<bool(ShippedGame&)> open;
};

TEST(IdleShippedScreenAllocationTest, AnIdleFrameOfAShippedScreenAllocatesNothing) {
  const IdleScreen screens[] = {
      {"the menu", [](ShippedGame&) { return true; }},
      {"the store page with both countdowns running", OpenStoreWithCountdowns},
      {"the menu with the starter offer's button pulsing", OpenMenuWithThePulsingStarterOffer},
      {"a level with no tap", [](ShippedGame& game) { return game.OpenLevel(12); }},
  };
  for (const IdleScreen& screen : screens) {
    SCOPED_TRACE(screen.name);
    ShippedGame game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(screen.open(game));
    // Long enough for the screen's entrance animations and popups to finish, and for every list
    // and container to reach its size.
    game.World().StepSeconds(4.0);
    const std::uint64_t before = AllocationCounter::Count();
    game.World().Step(120);
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  }
}

TEST(IdleShippedScreenAllocationTest, MenuFramesWithTheStarFlyInRunningAllocateNothingOnceWarm) {
  ShippedGame game;
  ASSERT_TRUE(game.Start());
  orvane::ControllerManager& registry = *orvane::ControllerManager::Instance();
  registry.UserController->SetCollectStarQuest(orvane::CollectStarQuestDTO{1000, 500});
  engine::GameObject* widgetObject =
      engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/CollectStarQuest");
  ASSERT_NE(widgetObject, nullptr);
  auto* widget = widgetObject->GetComponent<orvane::CollectStarQuestUI>();
  ASSERT_NE(widget, nullptr);
  engine::GameObject* progressObject = testing_support::FindNamed(widgetObject, "ProgressText");
  ASSERT_NE(progressObject, nullptr);
  const engine::Text* progress = progressObject->GetComponent<engine::Text>();

  // One fly-in warms the icon pool and the tween memory. Then past the start-up's timed work: the
  // reminder notifications scheduled once and the frame-rate check's first verdict, which stores
  // the performance level.
  widget->CollectStar(40);
  ASSERT_TRUE(game.World().StepUntil([&] { return !widget->IsCollecting(); }, 600));
  static_assert(orvane::NotificationController::kScheduleDelaySeconds <
                orvane::PerformanceController::kStartDelaySeconds + orvane::PerformanceController::kWindowSeconds);
  game.World().StepSeconds(orvane::PerformanceController::kStartDelaySeconds +
                           orvane::PerformanceController::kWindowSeconds + 0.5);

  // Five icons of eight stars each land, each adding its share to the value before them (460),
  // up to the stored 500.
  widget->CollectStar(40);
  std::vector<std::string> shown;
  shown.reserve(16);
  shown.push_back(progress->GetText());
  const std::uint64_t before = AllocationCounter::Count();
  for (int frame = 0; frame < 150; ++frame) {
    game.World().Step(1);
    if (shown.empty() || shown.back() != progress->GetText()) shown.push_back(progress->GetText());
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  EXPECT_FALSE(widget->IsCollecting());
  EXPECT_EQ(shown, (std::vector<std::string>{"500/1000", "468/1000", "476/1000", "484/1000", "492/1000", "500/1000"}));
}

}  // namespace
