/*
 * Walks through the store in one window: the store page in its basic and advanced layouts, the
 * menu's own store page and the gold store popup. Each is kept as a picture, and on three of them
 * the pixel of a buy button is compared with the expected green. The steps depend on each other,
 * because the store page has to be closed before the menu's page is shot, and the menu goes back
 * to its main page before the last popup opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/menu/MenuUI.h"
#include "game/monetisation/StoreMenuPage.h"
#include "game/monetisation/StorePage.h"
#include "game/monetisation/StorePopup.h"
#include "game/monetisation/StorePopupArgs.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::Screenshot;

// The store screens as the desktop window draws them.
class StoreWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    menu = w.Shoot();
  }
  PopupController& Popups() { return *ControllerManager::Instance()->PopupController; }
  // Searches depth first with the root included and returns the first match in child order, or
  // null when there is none.
  static engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
    if (root->GetName() == name) return root;
    for (engine::Transform* child : root->GetTransform()->Children()) {
      if (engine::GameObject* found = Find(child->GetGameObject(), name)) return found;
    }
    return nullptr;
  }
  // Uses the found object unchecked, so the name has to exist under the root. Many offers have a
  // BuyButton of their own, which is why callers first narrow the root to one offer.
  static Vec2 PointOf(engine::GameObject* root, const std::string& name) {
    return engine::RectLayout::GetScreenCenter(Find(root, name)->GetRectTransform());
  }

  GameWindow w;
  Screenshot menu;
};

const Color kGreen = Color::FromBytes(0x4C, 0xC2, 0x6B, 255);

TEST_F(StoreWindowTest, TheStorePageInBothLayoutsTheMenusStorePageAndTheGoldStorePopup) {
  Popups().ShowStorePopup(std::make_shared<StorePopupArgs>(ShowStoreLocations::MainMenu, nullptr, nullptr, nullptr));
  w.World().StepSeconds(0.6);
  // ShowStorePopup brings up a StorePage here, not the StorePopup that is tested last; the cast
  // checks which of them is active.
  auto* page = dynamic_cast<StorePage*>(Popups().GetCurrentActivePopup());
  ASSERT_NE(page, nullptr);
  Screenshot basic = w.Shoot();
  basic.Keep("store_page_basic");
  // The master bundle's buy button is drawn green.
  const Vec2 buy = PointOf(Find(page->GetGameObject(), "MasterBundle"), "BuyButton") + Vec2(-50, -20);
  EXPECT_LT(Distance(basic.At(buy), kGreen), 0.15f);
  // The buy button of MoreOffer switches the layout of the page that is already open, so the same
  // page pointer is used afterwards.
  w.Click(PointOf(Find(page->GetGameObject(), "MoreOffer"), "BuyButton"));
  w.World().StepSeconds(0.3);
  EXPECT_EQ(page->CurrentStoreType(), StoreTypes::Advanced);
  Screenshot advanced = w.Shoot();
  advanced.Keep("store_page_advanced");
  w.Click(PointOf(page->GetGameObject(), "CloseButton"));
  w.World().StepSeconds(0.6);
  // A popup still up here would lie over the menu's store page in the next picture.
  EXPECT_FALSE(Popups().IsPopupActive());

  // The menu's store page.
  engine::Engine::Instance().FindObjectOfType<MenuUI>()->SetCurrentMenuPage(MenuPages::StoreMenu);
  w.World().StepSeconds(1.0);
  Screenshot storeMenu = w.Shoot();
  storeMenu.Keep("store_menu_page");
  auto* storePage = engine::Engine::Instance().FindObjectOfType<StoreMenuPage>();
  ASSERT_NE(storePage, nullptr);
  const Vec2 freeGold = PointOf(Find(storePage->GetGameObject(), "FreeGold"), "BuyButton") + Vec2(-50, -20);
  EXPECT_LT(Distance(storeMenu.At(freeGold), kGreen), 0.15f);
  engine::Engine::Instance().FindObjectOfType<MenuUI>()->SetCurrentMenuPage(MenuPages::MainMenu);
  w.World().StepSeconds(1.0);

  // The gold store popup, opened directly.
  auto args = std::make_shared<StorePopupArgs>(ShowStoreLocations::MainMenu, nullptr, nullptr, nullptr);
  // The args go straight into the queue, past ShowStorePopup, so they have to name the prefab to
  // show themselves.
  args->PopupPrefab = Popups()._storePopup;
  args->ShowWithoutScale = true;
  Popups().AddPopupToQueue(args);
  w.World().StepSeconds(0.6);
  auto* popup = dynamic_cast<StorePopup*>(Popups().GetCurrentActivePopup());
  ASSERT_NE(popup, nullptr);
  Screenshot gold = w.Shoot();
  gold.Keep("gold_store_popup");
  const Vec2 gold150 = PointOf(Find(popup->GetGameObject(), "Gold150"), "BuyButton") + Vec2(-30, -10);
  // The tolerance of 0.15 accepts small differences in the drawn green, while a missing or
  // differently coloured button fails.
  EXPECT_LT(Distance(gold.At(gold150), kGreen), 0.15f);
}

}  // namespace
}  // namespace orvane
