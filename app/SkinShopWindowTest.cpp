// The crowd runner's skin shop as the desktop window draws it after the real start-up, opened and
// paged by clicks through SDL's queue.
#include <gtest/gtest.h>


#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/RectLayout.h"
#include "game/arcade/crowd/CrowdRunLevelController.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/SkinGroupUI.h"
#include "game/arcade/crowd/SkinUI.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

// Walks the canvas with its own stack, taking the last child first, so of two objects with the
// same name the later sibling's branch wins. Objects without a RectTransform are passed over. A
// missing canvas puts a null on the stack, which is skipped, and so ends in the same failure as a
// missing name. That failure does not stop the test: the caller goes on with the point {0, 0}.
engine::Vec2 CentreOf(const std::string& name) {
  engine::GameObject* root = engine::GameObject::Find("SkinShopCanvas");
  std::vector<engine::Transform*> open{root != nullptr ? root->GetTransform() : nullptr};
  while (!open.empty()) {
    engine::Transform* t = open.back();
    open.pop_back();
    if (t == nullptr) continue;
    if (t->GetGameObject()->GetName() == name && t->GetGameObject()->GetRectTransform() != nullptr) {
      return engine::RectLayout::GetScreenCenter(t->GetGameObject()->GetRectTransform());
    }
    for (engine::Transform* child : t->Children()) open.push_back(child);
  }
  ADD_FAILURE() << "no \"" << name << "\" in the skin shop";
  return {0, 0};
}

TEST(SkinShopWindowTest, TheShopsPagesPreviewAndPickAreDrawn) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  ControllerManager& registry = *ControllerManager::Instance();
  registry.SkinController->BuySkin(SkinTypes::Skin2);
  registry.SkinController->BuySkin(SkinTypes::Skin4);
  registry.SkinController->EquipSkin(SkinTypes::Skin4);
  // Gold is set after the two skins are bought, so the shop opens with exactly 6000 whatever they
  // cost.
  registry.UserController->SetGold(6000);
  ASSERT_NE(w.OpenSceneWith<CrowdRunLevelController>("CrowdRunnerScene", 3), nullptr);
  // The shop is looked up while it is still closed, so the search has to take in inactive objects;
  // the click below is what makes it active.
  auto* shop = engine::Engine::Instance().FindObjectOfType<SkinUI>(true);
  ASSERT_NE(shop, nullptr);

  // The run waits with the shop's button over it.
  const Screenshot run = w.Shoot();
  run.Keep("skinshop-button");
  // A blank or flat picture has very few colours, so this catches a scene that was not drawn
  // without tying the test to exact pixels.
  EXPECT_GT(run.ColourCount(), 6);

  w.Click(CentreOf("SkinBarUI"));
  w.World().StepSeconds(1.0);
  ASSERT_TRUE(shop->GetGameObject()->ActiveInHierarchy());
  ASSERT_EQ(shop->ReportedPageIndex(), 0);
  const Screenshot common = w.Shoot();
  common.Keep("skinshop-common");
  EXPECT_GT(common.ColourCount(), 6);

  // Paged to the Rare skins by the pager (a drag is tested headless).
  shop->GetSceneReferences()._hammerHorizontalScrollSnap->GoToScreen(1);
  w.World().StepSeconds(1.0);
  ASSERT_EQ(shop->ReportedPageIndex(), 1);
  // This click starts the unlock on the Rare page, and the next picture is taken while the pick is
  // still running.
  w.Click(CentreOf("UnlockSkinButton"));
  w.World().StepSeconds(0.5);
  ASSERT_TRUE(shop->IsUnlockSkinInProgress());
  const Screenshot pick = w.Shoot();
  pick.Keep("skinshop-rare-pick");
  EXPECT_GT(pick.ColourCount(), 6);
  // Waits for the pick to end, up to a limit of 2000, and then a little longer so that the result
  // is on the screen for the last picture.
  w.World().StepUntil([shop] { return !shop->IsUnlockSkinInProgress(); }, 2000);
  w.World().StepSeconds(0.4);
  const Screenshot won = w.Shoot();
  won.Keep("skinshop-rare-won");
  EXPECT_GT(won.ColourCount(), 6);
  // One unlock on this page costs 1000, so 6000 - 1000 leaves 5000; a second charge would show up
  // here as 4000.
  EXPECT_EQ(registry.UserController->GetGold(), 5000);
}

}  // namespace
}  // namespace orvane
