/*
 * Plays two kinds of promotion in the real game window and judges them by pictures. Each test
 * starts the game, takes a reference screenshot, triggers the overlay or the chest through its
 * controller, steps simulated time, and counts the sampled pixels that changed against an earlier
 * shot. The order of shots matters, because each one is the baseline for the next comparison. Kept
 * pictures are for looking at, while the pass or fail comes from the counts and the state checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiTestSupport.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/course/BoardTestSupport.h"
#include "game/gameplay/course/GamePlaySceneController.h"
#include "game/monetisation/CrossPromotionController.h"
#include "game/profile/UserController.h"
#include "game/rewards/FlyingChestController.h"
#include "game/rewards/FlyingChestRewardPopup.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using testing_support::GameWindow;
using testing_support::Screenshot;

// The number of sampled pixels where two pictures differ.
int Differing(const Screenshot& a, const Screenshot& b) {
  int n = 0;
  // The stride of 4 * 97 values visits every 97th pixel and compares only its first channel, so a
  // change in another channel alone is not counted. A picture of 970 pixels gives 10 samples. The
  // double bound stops at the shorter picture.
  for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i += 4 * 97) n += a.rgba[i] != b.rgba[i];
  return n;
}

TEST(AdsWindowTest, ThePromotionOverlayPlaysAndEndsOnItsEndCard) {
  ORVANE_NEED_DISPLAY();
  GameWindow w;
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  const Screenshot menu = w.Shoot();
  ControllerManager& registry = *ControllerManager::Instance();
  registry.ConfigController->CrossPromotionConfig =
      R"({"gameId":"garden","videoId":"orvane_garden_trailer","googlePlayURL":"market://details?id=com.vexo.garden","updateTimestamp":1})";
  // The config text is set before the event is raised, so a listener that reads it on the event
  // finds the new promotion.
  registry.ConfigController->OnRemoteConfigFetched.Invoke();
  CrossPromotionController& promotion = *registry.CrossPromotionController;
  promotion.ShowCrossPromotionInterstitial();
  ASSERT_TRUE(promotion.IsCrossPromotionShowing);
  w.World().StepSeconds(4);
  Screenshot playing = w.Shoot();
  playing.Keep("cross_promotion_playing");
  EXPECT_GT(Differing(playing, menu), 100);
  w.World().StepSeconds(3);
  testing_support::Tap(w.World(),
                       promotion.GetSceneReferences()._skipProgressButton->GetGameObject()->GetRectTransform());
  w.World().StepSeconds(0.5);
  ASSERT_TRUE(promotion.GetSceneReferences()._endCardTransform->GetGameObject()->ActiveInHierarchy());
  Screenshot endCard = w.Shoot();
  endCard.Keep("cross_promotion_end_card");
  EXPECT_GT(Differing(endCard, playing), 100);
}

TEST(AdsWindowTest, TheFlyingChestOverALevelAndItsRewardPopup) {
  ORVANE_NEED_DISPLAY();
  GameWindow w{testing_support::BoardWorldOptions()};
  ASSERT_TRUE(w.Ok()) << w.Error();
  ASSERT_TRUE(w.StartGame());
  ControllerManager& registry = *ControllerManager::Instance();
  registry.UserController->SetUserLevel(6);
  engine::Random::InitState(5);
  registry.SceneLoadingController->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY), true);
  GamePlaySceneController* course = nullptr;
  ASSERT_TRUE(w.World().StepUntil(
      [&] {
        course = engine::Engine::Instance().FindObjectOfType<GamePlaySceneController>();
        return course != nullptr && course->CurrentState == GameStates::InGame;
      },
      600));
  // The reference shot waits until the fade is over, otherwise the fade itself would count as a
  // difference from the chest picture.
  w.World().StepSeconds(GameWindow::kFadeSeconds + 1.5);
  const Screenshot level = w.Shoot();
  auto* chest = engine::Engine::Instance().FindObjectOfType<FlyingChestController>();
  ASSERT_NE(chest, nullptr);
  chest->ShowFlyingChestItem();
  w.World().StepScaledSeconds(2.0);
  Screenshot flying = w.Shoot();
  flying.Keep("flying_chest_over_level");
  // The threshold is far lower than the 100 used for full overlays, since the chest changes only a
  // small part of the picture.
  EXPECT_GT(Differing(flying, level), 5);

  // The video's outcome is scripted before the tap that asks for it, and the same 30 is passed
  // again when the video is run to its end.
  testing_support::ScriptRewardedVideos(true, 30);
  // The chest moves, so its centre is read at the moment of the tap.
  testing_support::Tap(
      w.World(), engine::RectLayout::GetScreenCenter(chest->GetSceneReferences()._flyingChestRectTransform.Get()));
  testing_support::LetRewardedVideoEnd(w.World(), 30);
  auto* popup = testing_support::StepUntilPopupShown<FlyingChestRewardPopup>(w.World());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(testing_support::TapNamed(w.World(), popup->GetGameObject(), "ClaimRewardButton"));
  w.World().StepSeconds(1.0);
  Screenshot opened = w.Shoot();
  opened.Keep("flying_chest_reward_popup");
  EXPECT_GT(Differing(opened, flying), 100);
}

}  // namespace
}  // namespace orvane
