/*
 * Drives the level-end reward popup, the fill bar's percent text and the full-screen pack reward
 * inside a GameWorld with the gameplay scene open. The scene tests follow one path: put the
 * profile into a known state, show the screen, then advance simulated time and compare what the
 * widgets show with what the profile holds. The seconds they step are sums of the screens' own
 * animation times, so a changed duration there means new numbers here. Widgets are found by object
 * name, which ties the tests to the names used in the built scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/screens/GameplayPopupTemplates.h"
#include "game/gameplay/screens/LevelEndRewardPopup.h"
#include "game/gameplay/screens/LevelEndRewardPopupArgs.h"
#include "game/gameplay/screens/PackRewardUI.h"
#include "game/gameplay/screens/RewardFillBar.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

// Googletest builds a new fixture object for each test, so each one gets its own GameWorld and no
// profile state carries over.
class LevelEndRewardPopupTest : public ::testing::Test {
 protected:
  // Opening the scene can leave its own scene changes and journal lines. Both are emptied last,
  // because the tests compare the whole journal and wait for later scene changes. A failed ASSERT
  // here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(game.started);
    ASSERT_TRUE(game.OpenScene("GameplayScene"));
    game.sceneChanges.clear();
    game.Statistics().ClearJournal();
  }

  // The profile is set to the level after the won one, as it stands once a win is counted: won
  // level 9 means user level 10. The call steps until the popup is shown, so a test that needs the
  // freshly arranged state must show the popup itself.
  LevelEndRewardPopup* ShowReward(int wonLevel, bool increase) {
    game.User().SetUserLevel(wonLevel + 1);
    game.Popups().ShowLevelSuccessRewardPopup(
        std::make_shared<LevelEndRewardPopupArgs>(wonLevel, increase, nullptr, nullptr, nullptr));
    return game.StepUntilShown<LevelEndRewardPopup>();
  }
  static float Fill(LevelEndRewardPopup* popup) {
    return GameWorld::FindComponent<engine::Image>(popup, "RewardFill")->GetFillAmount();
  }
  // Takes any component, since both the popup and PackRewardUI have a text of this name below
  // them.
  static std::string Percent(const engine::Component* popup) {
    return GameWorld::FindComponent<engine::Text>(popup, "RewardProgressText")->GetText();
  }

  GameWorld game;
};

TEST_F(LevelEndRewardPopupTest, AWinAddsToThePackProgressAndTheBarFillsFromThirtyToFortyPercent) {
  // The next pack after Pack3 takes 10 won levels; 3 are done.
  game.User().SetLastEarnedPairMatchPack(PairMatchPacks::Pack3);
  game.User().SetPairMatchPackLevelProgress(3);
  game.User().SetUserLevel(8);
  game.Popups().ShowLevelSuccessRewardPopup(
      std::make_shared<LevelEndRewardPopupArgs>(7, true, nullptr, nullptr, nullptr));
  // Fetched without stepping, so the checks below see the popup as arranged, before any animation
  // has moved the bar.
  LevelEndRewardPopup* popup = game.Active<LevelEndRewardPopup>();
  ASSERT_NE(popup, nullptr);
  // Arranged: 30 %, the new progress stored before the bar fills.
  EXPECT_EQ(Percent(popup), "30%");
  EXPECT_FLOAT_EQ(Fill(popup), 0.3f);
  EXPECT_EQ(game.User().GetPairMatchPackLevelProgress(), 4);
  EXPECT_EQ(popup->GetSilhouettePairMatchPack(), PairMatchPacks::Pack4);
  EXPECT_EQ(game.Statistics().JournalLines(),
            (std::vector<std::string>{"custom level success=7", "level_finished 7 score="}));
  EXPECT_EQ(GameWorld::FindComponent<engine::Text>(popup, "LevelClearText")->GetText(), "关卡7\n\n通关");

  // It grows in (0.25 s), waits 0.25 s and fills for about 1 s.
  game.world.StepSeconds(0.45);
  // At 0.45 s the popup has grown in and 0.2 s of the wait is over. The coroutine already runs
  // while the bar still stands at 30 %, so IsFilling covers the wait too.
  EXPECT_FLOAT_EQ(Fill(popup), 0.3f);
  EXPECT_TRUE(popup->IsFilling());
  // Now at 1.05 s, about 0.55 s into the fill. The bar must lie strictly between the shares; the
  // exact value depends on the curve.
  game.world.StepSeconds(0.6);
  EXPECT_GT(Fill(popup), 0.3f);
  EXPECT_LT(Fill(popup), 0.4f);
  // At 1.85 s the fill, due to end near 1.5 s, is over.
  game.world.StepSeconds(0.8);
  EXPECT_FALSE(popup->IsFilling());
  EXPECT_FLOAT_EQ(Fill(popup), 0.4f);
  EXPECT_EQ(Percent(popup), "40%");
  EXPECT_TRUE(GameWorld::FindComponent<engine::Button>(popup, "NextButton")->GetInteractable());
}

TEST_F(LevelEndRewardPopupTest, WithEveryPackEarnedTheComingSoonGroupShowsAndNothingIsStored) {
  // Asks the controller for the last pack instead of naming one, so the test still holds when
  // packs are added.
  game.User().SetLastEarnedPairMatchPack(game.Registry().PairController->GetLastPairMatchPack());
  game.User().SetPairMatchPackLevelProgress(2);
  LevelEndRewardPopup* popup = ShowReward(20, false);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(GameWorld::Find(popup->GetGameObject(), "RewardProgress")->ActiveSelf());
  EXPECT_TRUE(GameWorld::Find(popup->GetGameObject(), "RewardComingSoon")->ActiveSelf());
  // Longer than the 1.85 s in which the filling case finishes, so a fill started by mistake would
  // have changed something by now.
  game.world.StepSeconds(2.0);
  EXPECT_EQ(game.User().GetPairMatchPackLevelProgress(), 2);
  EXPECT_FALSE(popup->IsFilling());
}

TEST_F(LevelEndRewardPopupTest, NextFollowsTheReturnToMenuRuleAndHomeOpensTheMenu) {
  testing_support::UseRecordingTemplate(game.Popups()._preLevelPowerUpPopupAB, "Popups/TestPreLevelPopup");
  game.User().SetLastEarnedPairMatchPack(PairMatchPacks::Pack3);
  // Level 9 belongs to the series 4, 9, 14, so Next leads to the menu. Home would do the same, and
  // it is hidden while Next takes the position checked below.
  LevelEndRewardPopup* popup = ShowReward(9, true);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(GameWorld::Find(popup->GetGameObject(), "HomeButton")->ActiveSelf());
  EXPECT_EQ(GameWorld::Find(popup->GetGameObject(), "NextButton")->GetRectTransform()->GetAnchoredPosition(),
            engine::Vec2(0, 336));
  ASSERT_TRUE(game.Tap(popup, "NextButton"));
  ASSERT_TRUE(game.StepUntilSceneChangeTo("MenuScene"));

  // Next has left the gameplay scene, so it is opened again and the old popup pointer is replaced
  // before use.
  ASSERT_TRUE(game.OpenScene("GameplayScene"));
  // Level 10 is outside the series, so Next opens the pre-level popup, here the recording template
  // set at the top.
  popup = ShowReward(10, true);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(game.Tap(popup, "NextButton"));
  auto* preLevel = game.StepUntilShown<testing_support::RecordingPopup>();
  ASSERT_NE(preLevel, nullptr);

  game.Popups().CloseActivePopupImmediate(nullptr);
  popup = ShowReward(10, true);
  ASSERT_TRUE(game.Tap(popup, "HomeButton"));
  ASSERT_TRUE(game.StepUntilSceneChangeTo("MenuScene"));
}

TEST(RewardFillBarTest, PercentagesRoundHalvesToTheEvenNeighbour) {
  EXPECT_EQ(RewardFillBar::PercentText(0.3f), "30%");
  EXPECT_EQ(RewardFillBar::PercentText(0.125f), "12%");
  EXPECT_EQ(RewardFillBar::PercentText(0.135f), "14%");
  EXPECT_EQ(RewardFillBar::PercentText(2.0f / 3.0f), "67%");
  EXPECT_EQ(RewardFillBar::PercentText(1.0f), "100%");
}

class PackRewardUITest : public LevelEndRewardPopupTest {
 protected:
  PackRewardUI* Screen() { return game.world.Engine().FindObjectOfType<PackRewardUI>(true); }
};

TEST_F(PackRewardUITest, TheNinthOfTenLevelsFillsToFullGrantsThePackAndWaitsForTheClaim) {
  game.User().SetLastEarnedPairMatchPack(PairMatchPacks::Pack3);
  game.User().SetPairMatchPackLevelProgress(9);
  PackRewardUI* ui = Screen();
  ASSERT_NE(ui, nullptr);
  int closed = 0;
  ui->ShowPackRewardUI([&closed] { ++closed; });
  // Granted at once.
  EXPECT_EQ(game.User().GetPairMatchPackLevelProgress(), 0);
  EXPECT_EQ(game.User().GetLastEarnedPairMatchPack(), PairMatchPacks::Pack4);
  const auto& inventory = game.User().GetPairMatchPackInventory();
  EXPECT_NE(std::find(inventory.begin(), inventory.end(), PairMatchPacks::Pack4), inventory.end());
  // The text still shows the old 90 % although the stored progress is already 0, because the
  // screen works from the shares it computed before the grant.
  EXPECT_EQ(Percent(ui), "90%");
  // One preview per item of the pack, in the slot of its preview order, where a camera that draws
  // over the interface sees it (and the board's camera does not look).
  const auto configs = game.Registry().PairController->GetPairMatchItemConfigsAsPacks(PairMatchPacks::Pack4);
  ASSERT_FALSE(configs.empty());
  ASSERT_EQ(ui->GetInstantiatedRewardPackItems().size(), configs.size());
  for (std::size_t i = 0; i < configs.size(); ++i) {
    const engine::GameObject* item = ui->GetInstantiatedRewardPackItems()[i].Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTransform()->GetParent()->GetGameObject()->GetName(),
              "PreviewSlot" + std::to_string(configs[i].PreviewOrder));
  }
  engine::GameObject* claim = GameWorld::Find(ui->GetGameObject(), "ClaimButton");
  EXPECT_FALSE(claim->ActiveSelf());
  // Fade 0.2 s, fill about 1.67 s, preview 0.6 s.
  game.world.StepSeconds(3.0);
  EXPECT_EQ(Percent(ui), "100%");
  EXPECT_FLOAT_EQ(GameWorld::FindComponent<engine::Image>(ui, "RewardFill")->GetFillAmount(), 1.0f);
  EXPECT_TRUE(claim->ActiveSelf());
  EXPECT_FALSE(GameWorld::Find(ui->GetGameObject(), "PackSilhouette")->ActiveSelf());
  // Brings the layout up to date before the slots' world rectangles are read below.
  engine::Canvas::ForceUpdateCanvases();
  const engine::Camera* previewCamera = nullptr;
  for (const engine::Camera* camera : game.world.Engine().FindObjectsOfType<engine::Camera>()) {
    if (camera->drawOverUi && camera->IsActiveAndEnabled()) previewCamera = camera;
  }
  ASSERT_NE(previewCamera, nullptr);
  for (std::size_t i = 0; i < configs.size(); ++i) {
    const std::string slotName = "PreviewSlot" + std::to_string(configs[i].PreviewOrder);
    auto* mesh = ui->GetInstantiatedRewardPackItems()[i]->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->IsActiveAndEnabled()) << slotName;
    // A culling mask holds one bit per layer, so the layer number is shifted into place: layer 5
    // would be tested as 32.
    const unsigned layer = 1u << mesh->GetGameObject()->GetLayer();
    EXPECT_NE(previewCamera->cullingMask & layer, 0u) << slotName;
    EXPECT_EQ(engine::Camera::Main()->cullingMask & layer, 0u) << slotName;
    const engine::Vec3 seen = previewCamera->WorldToScreenPoint(mesh->GetTransform()->GetPosition());
    const engine::Rect slot =
        engine::RectLayout::GetWorldRect(GameWorld::Find(ui->GetGameObject(), slotName)->GetRectTransform());
    EXPECT_TRUE(slot.Contains({seen.x, seen.y})) << slotName << " at " << seen.x << ", " << seen.y;
    // The z of a screen point is the distance from the camera; outside the clip planes the mesh
    // would not be drawn even with x and y inside its slot.
    EXPECT_GT(seen.z, previewCamera->nearClipPlane) << slotName;
    EXPECT_LT(seen.z, previewCamera->farClipPlane) << slotName;
  }
  EXPECT_EQ(closed, 0);

  ASSERT_TRUE(game.Tap(ui, "ClaimButton"));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(GameWorld::Find(ui->GetGameObject(), "PackRewardScreen")->ActiveSelf());
  // A second tap cannot hand back twice.
  ui->OnClaimButtonClicked();
  EXPECT_EQ(closed, 1);
}

TEST_F(PackRewardUITest, ASecondShowingResetsTheScreenAndGrantsTheFollowingPack) {
  game.User().SetLastEarnedPairMatchPack(PairMatchPacks::Pack3);
  game.User().SetPairMatchPackLevelProgress(9);
  PackRewardUI* ui = Screen();
  ASSERT_NE(ui, nullptr);
  ui->ShowPackRewardUI(nullptr);
  // The fade of 0.2 s is over and the first fill is running, so the second showing has to
  // interrupt it.
  game.world.StepSeconds(0.5);
  ui->ShowPackRewardUI(nullptr);
  EXPECT_EQ(game.User().GetLastEarnedPairMatchPack(), PairMatchPacks::Pack5);
  // The first showing reset the progress to 0, so the second starts at 0 % towards Pack5.
  EXPECT_EQ(Percent(ui), "0%");
  const auto configs = game.Registry().PairController->GetPairMatchItemConfigsAsPacks(PairMatchPacks::Pack5);
  game.world.Step();
  EXPECT_EQ(ui->GetInstantiatedRewardPackItems().size(), configs.size());
  int live = 0;
  // A Ref to a destroyed object yields null, so this counts the previews that survived the step.
  // It must match the configs of Pack5 alone.
  for (const auto& item : ui->GetInstantiatedRewardPackItems()) live += item.Get() != nullptr;
  EXPECT_EQ(live, static_cast<int>(configs.size()));
}

}  // namespace
