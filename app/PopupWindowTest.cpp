/*
 * Shows the game's popups and the pack reward screen in a real window and compares pixels at
 * chosen points with expected colours. Player data is set first, the popup is shown through
 * PopupController, the world is stepped until its animation has run, and then the picture is
 * taken. Points are found by the names of the popup's parts plus a fixed pixel offset, so they
 * follow the layout when a part moves. The pack test goes further and compares two whole pictures
 * to show that the items stay within their slots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/WindowTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/screens/LevelEndPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/NoMovesPopupArgs.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/PausePopupArgs.h"
#include "game/gameplay/screens/RewardedPopup.h"
#include "game/profile/UserController.h"
#include "game/rewards/StarPopup.h"
#include "game/rewards/StarPopupArgs.h"

namespace orvane {
namespace {

using engine::Color;
using engine::Vec2;
using testing_support::Distance;
using testing_support::GameWindow;
using testing_support::Screenshot;

// The popups as the desktop window draws them: the same UI trees the headless tests press,
// with no popup-specific drawing code.
class PopupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    // The reference for the tests that compare against the menu, so it is taken before they open a
    // popup of their own.
    menu = w.Shoot();
  }
  PopupController& Popups() { return *ControllerManager::Instance()->PopupController; }
  // Searches depth first and starts with the root itself. When two parts share a name, the first
  // one in child order wins; null means none has it.
  engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
    if (root->GetName() == name) return root;
    for (engine::Transform* child : root->GetTransform()->Children()) {
      if (engine::GameObject* found = Find(child->GetGameObject(), name)) return found;
    }
    return nullptr;
  }
  // The screen point of a named part of the popup on screen.
  Vec2 PointOf(const std::string& name) {
    // Needs a popup on screen that has a part of this name, since both results are used directly.
    // Called after one popup has replaced another, it searches the new one.
    engine::GameObject* part = Find(Popups().GetCurrentActivePopup()->GetGameObject(), name);
    return engine::RectLayout::GetScreenCenter(part->GetRectTransform());
  }

  GameWindow w;
  Screenshot menu;
};

TEST_F(PopupWindowTest, TheContinuePopupIsDrawnOverTheDimOverlayAndItsGoldButtonAnswersAClick) {
  ControllerManager::Instance()->UserController->SetGold(500);
  // Counts the calls of the popup's callback. The lambda holds it by reference, so the 1 expected
  // after the click means it ran exactly once.
  int watched = 0;
  Popups().ShowNoMovesPopup(
      std::make_shared<NoMovesPopupArgs>([&watched](std::int32_t, std::optional<PowerUpDTO>) { ++watched; }, nullptr,
                                         10, 1, 1, FailTypes::TimeOver, nullptr, nullptr));
  w.World().StepSeconds(0.5);
  Screenshot shot = w.Shoot();
  shot.Keep("continue_popup");
  // Outside the panel the menu is dimmed (above the channel's banner strip); the panel and the
  // gold button are drawn in their colours (offsets in screen pixels of the 540 x 960 window).
  const Vec2 corner{10, 200};
  EXPECT_GT(Distance(menu.At(corner), shot.At(corner)), 0.1f);
  // The offsets move the sample away from the centre of the part, where a label or icon may cover
  // the plain colour being checked.
  const Color panel = shot.At(PointOf("Panel") + Vec2(-150, -200));
  EXPECT_LT(Distance(panel, Color::FromBytes(0xF4, 0xF0, 0xE6, 255)), 0.15f);
  const Color gold = shot.At(PointOf("GoldButton") + Vec2(-60, -45));
  EXPECT_LT(Distance(gold, Color::FromBytes(0xFF, 0xC8, 0x3D, 255)), 0.15f);
  w.Click(PointOf("GoldButton"));
  EXPECT_EQ(watched, 1);
  // The click must take 200 from the 500 set at the start.
  EXPECT_EQ(ControllerManager::Instance()->UserController->GetGold(), 300);
}

TEST_F(PopupWindowTest, TheResultAndStarPopupsDrawTheirTexts) {
  ControllerManager::Instance()->UserController->SetUserLevel(7);
  Popups().ShowLevelSuccessPopup(std::make_shared<LevelResultPopupArgs>(
      6, LevelEndPopup::LevelEndPopupType::LevelSuccess, nullptr, nullptr, nullptr));
  w.World().StepSeconds(1.0);
  Screenshot success = w.Shoot();
  success.Keep("level_success_popup");
  // Closed first, so that the star popup becomes the active one and PointOf looks inside it.
  Popups().CloseActivePopupImmediate(nullptr);
  Popups().ShowStarPopup(std::make_shared<StarPopupArgs>(12, nullptr, nullptr, nullptr, nullptr));
  w.World().StepSeconds(0.5);
  Screenshot star = w.Shoot();
  star.Keep("star_popup");
  // The star count is drawn in the dark text colour somewhere in its box.
  const Vec2 count = PointOf("StarCountText");
  // Where the strokes of the digits fall is not known beforehand, so up to 41 x 31 = 1271 points
  // around the centre are tried until one has the text colour.
  bool textDrawn = false;
  for (float dx = -40; dx <= 40 && !textDrawn; dx += 2) {
    for (float dy = -30; dy <= 30 && !textDrawn; dy += 2) {
      textDrawn = Distance(star.At(count + Vec2(dx, dy)), Color::FromBytes(58, 76, 130, 255)) < 0.3f;
    }
  }
  EXPECT_TRUE(textDrawn);
}

TEST_F(PopupWindowTest, TheRewardPopupAndThePackRewardScreenAreDrawn) {
  auto* user = ControllerManager::Instance()->UserController.Get();
  // The pack, its progress and the level are set before the popup is shown, so that the bar opens
  // partly filled.
  user->SetLastEarnedPairMatchPack(PairMatchPacks::Pack3);
  user->SetPairMatchPackLevelProgress(3);
  user->SetUserLevel(7);
  Popups().ShowLevelSuccessRewardPopup(std::make_shared<LevelEndRewardPopupArgs>(6, true, nullptr, nullptr, nullptr));
  w.World().StepSeconds(2.0);
  Screenshot reward = w.Shoot();
  reward.Keep("level_success_reward_popup");
  // A point 150 pixels left of the bar's centre, where the filled part must already reach.
  const Color fill = reward.At(PointOf("RewardFillBar") + Vec2(-150, 0));
  EXPECT_LT(Distance(fill, Color::FromBytes(0x4C, 0xC2, 0x6B, 255)), 0.2f);
  Popups().CloseActivePopupImmediate(nullptr);

  ControllerManager::Instance()->SceneLoadingController->OpenScene("GameplayScene", true);
  // The active scene's name changes before the fade has ended, so the fade is stepped on its own
  // before the reward screen is shown.
  ASSERT_TRUE(w.World().StepUntil([] { return engine::SceneManager::GetActiveScene().name == "GameplayScene"; }, 600));
  w.World().StepSeconds(GameWindow::kFadeSeconds);
  auto* packReward = w.World().Engine().FindObjectOfType<PackRewardUI>(true);
  ASSERT_NE(packReward, nullptr);
  user->SetPairMatchPackLevelProgress(9);
  packReward->ShowPackRewardUI(nullptr);
  w.World().StepSeconds(3.0);
  Screenshot pack = w.Shoot();
  pack.Keep("pack_reward");
  EXPECT_GT(Distance(pack.At({10, 200}), menu.At({10, 200})), 0.02f);
  // Each item is drawn inside its own slot and nowhere else: the same frame without the previews
  // differs only there.
  const auto& previews = packReward->GetInstantiatedRewardPackItems();
  ASSERT_FALSE(previews.empty());
  // Hides the items while their slots stay, so the next picture differs from `pack` just where an
  // item was drawn. The objects still exist, and their parents and names are read below.
  for (const auto& item : previews) item->SetActive(false);
  const Screenshot empty = w.Shoot();
  std::vector<engine::Rect> slots;
  for (const auto& item : previews) {
    // An item's parent is its slot, so the rectangle comes from there. The order matches
    // `previews`, which lets one index serve both lists.
    slots.push_back(
        engine::RectLayout::GetWorldRect(item->GetTransform()->GetParent()->GetGameObject()->GetRectTransform()));
  }
  std::vector<int> inSlot(slots.size(), 0);
  int outside = 0;
  for (int y = 0; y < pack.height; ++y) {
    for (int x = 0; x < pack.width; ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Small differences are skipped, so faint changes of shade do not count as item pixels.
      if (Distance(pack.At(p), empty.At(p)) < 0.25f) continue;
      bool counted = false;
      // Stops at the first slot that holds the point, so a pixel is counted once even if slots
      // overlap.
      for (std::size_t i = 0; i < slots.size() && !counted; ++i) {
        if (slots[i].Contains(p)) {
          ++inSlot[i];
          counted = true;
        }
      }
      if (!counted) ++outside;
    }
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // An item must fill over 2.5 percent of its slot: for one of 100 x 100 that is more than 250
    // pixels. The low limit leaves room for thin shapes.
    const float area = slots[i].width * slots[i].height;
    EXPECT_GT(inSlot[i], static_cast<int>(area * 0.025f))
        << previews[i]->GetName() << " in " << previews[i]->GetTransform()->GetParent()->GetGameObject()->GetName();
  }
  EXPECT_LT(outside, 20) << "item pixels outside the slots";
}

TEST_F(PopupWindowTest, ThePausePopupIsDrawnWhileTheGameStandsStill) {
  // With game time at zero the popup can open only if its animation runs on unscaled time, which
  // is what the half second below tests.
  engine::Time::SetTimeScale(0.0f);
  Popups().ShowPauseGamePopup(std::make_shared<PausePopupArgs>(nullptr, nullptr, nullptr, nullptr, 0));
  w.World().StepSeconds(0.5);
  Screenshot shot = w.Shoot();
  shot.Keep("pause_popup");
  const Color continueButton = shot.At(PointOf("ContinueButton") + Vec2(-100, 0));
  EXPECT_LT(Distance(continueButton, Color::FromBytes(0x4C, 0xC2, 0x6B, 255)), 0.15f);
  // The time scale is static, so it has to be put back for the tests that follow. The checks above
  // are EXPECTs and do not return early, so this line is reached even when they fail.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace orvane
