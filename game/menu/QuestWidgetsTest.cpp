/*
 * Drives the quest widgets through a running menu and checks what the player would see. Each test
 * writes quest state into the profile, opens the menu again so that the widgets read it, and steps
 * the world before looking. The first covers progress and the shared pulse, the second the stars
 * flying in after a level, and the third the chest from tap to settled bars. Expected texts depend
 * on the stored values being set before the menu opens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SessionDataController.h"
#include "game/menu/CollectStarQuestUI.h"
#include "game/menu/MenuTestSupport.h"
#include "game/menu/PlayButtonAnimator.h"
#include "game/menu/ReachLevelQuestUI.h"
#include "game/profile/UserController.h"
#include "game/rewards/QuestController.h"
#include "game/rewards/QuestRewardPopup.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::Find;
using testing_support::MenuGame;

namespace {

constexpr const char* kReach = "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/ReachLevelQuest";
constexpr const char* kStar = "MenuCanvas/SafeArea/PageStrip/MainMenuPage/PlayArea/CollectStarQuest";

// Searches by name below one widget, because both widgets use the same part names. A missing
// widget gives null.
engine::GameObject* Part(const std::string& widget, const std::string& name) {
  engine::GameObject* root = engine::GameObject::Find(widget);
  return root != nullptr ? testing_support::FindNamed(root, name) : nullptr;
}
// A missing part reads as empty text, which the recording in the star test skips.
std::string ProgressText(const std::string& widget) {
  engine::GameObject* go = Part(widget, "ProgressText");
  return go != nullptr ? go->GetComponent<engine::Text>()->GetText() : std::string();
}
// Asks for activity in the hierarchy, so a part under a hidden parent counts as hidden.
// ProgressText depends on this, as it is WaitState that gets switched off.
bool Shown(const std::string& widget, const std::string& name) {
  engine::GameObject* go = Part(widget, name);
  return go != nullptr && go->ActiveInHierarchy();
}

TEST(QuestWidgetsTest, TheReachLevelWidgetShowsItsStepAndPulsesInStepWithThePlayButtonOnceReached) {
  MenuGame game;
  game.User().SetUserLevel(7);
  game.User().SetReachLevelQuest(ReachLevelQuestDTO{10});
  ASSERT_TRUE(game.OpenMenuAgain());
  EXPECT_EQ(ProgressText(kReach), "7/10");
  // The fill does not follow the text's ratio: at 7/10 it is 0.4, not 0.7.
  EXPECT_NEAR(Part(kReach, "ProgressFill")->GetComponent<engine::Image>()->GetFillAmount(), 0.4f, 1e-5f);
  EXPECT_TRUE(Shown(kReach, "WaitState"));
  EXPECT_FALSE(Part(kReach, "ClaimRewardButton")->GetComponent<engine::Button>()->IsInteractable());

  game.User().SetUserLevel(10);
  game.world.StepSeconds(0.37);  // the play button's beat is part way through its pass
  ASSERT_TRUE(game.OpenMenuAgain());
  game.world.StepSeconds(0.45);
  EXPECT_TRUE(Shown(kReach, "OpenState"));
  EXPECT_FALSE(Shown(kReach, "WaitState"));
  engine::GameObject* button = Part(kReach, "ClaimRewardButton");
  EXPECT_TRUE(button->GetComponent<engine::Button>()->IsInteractable());
  auto* pulse = button->GetComponent<engine::Animator>();
  ASSERT_TRUE(pulse->IsEnabled());
  const engine::Animator* beat = game.Menu().GetSceneReferences()._playButtonAnimator->GetAnimator();
  const float a = pulse->GetCurrentAnimatorStateInfo(0).normalizedTime;
  const float b = beat->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_TRUE(pulse->GetCurrentAnimatorStateInfo(0).IsName("QuestButtonAnim"));
  // Only the fractions are compared, since the two animators may have counted different numbers of
  // whole passes. The tolerance of 0.02 is 24 ms of a 1.2 s pass.
  EXPECT_NEAR(a - std::floor(a), b - std::floor(b), 0.02f);
  // Checks the visible result as well as the clock. The tolerance is a thirtieth of the 0.06 the
  // scale swings.
  EXPECT_NEAR(button->GetTransform()->GetLocalScale().x,
              Find<engine::Button>(testing_support::kPlayButton)->GetTransform()->GetLocalScale().x, 0.002f);
}

TEST(QuestWidgetsTest, TheStarsOfTheLastLevelFlyInAtMostFiveIconsFromTheValueBeforeThem) {
  struct Case {
    int stored;
    int won;
    std::vector<std::string> shown;
    bool openAtEnd;
  };
  // With 40 stars won, five icons carry 8 each from 960 up to 1000. With 3 won, three icons carry
  // one each from 97, and 100 of 1000 leaves the quest unfinished.
  const Case cases[] = {
      {1000, 40, {"960/1000", "968/1000", "976/1000", "984/1000", "992/1000", "1000/1000"}, true},
      {100, 3, {"97/1000", "98/1000", "99/1000", "100/1000"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    MenuGame game;
    // The stored amount already includes the stars just won, so the widget has to count up from
    // stored minus won.
    game.User().SetCollectStarQuest(CollectStarQuestDTO{1000, c.stored});
    game.Registry().SessionDataController->SetLastQuestStarCollectAmount(c.won);
    ASSERT_TRUE(game.OpenMenuAgain());
    auto* widget = Find<CollectStarQuestUI>(kStar);
    ASSERT_NE(widget, nullptr);
    std::vector<std::string> shown;
    // The condition doubles as a recorder: it notes each new text while waiting for the collection
    // to end, so the intermediate values can be compared afterwards.
    ASSERT_TRUE(game.world.StepUntil(
        [&] {
          const std::string now = ProgressText(kStar);
          // The last landing writes the full value; a complete quest then hides it for the open state.
          if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
          return !widget->IsCollecting();
        },
        600));
    EXPECT_EQ(shown.front(), c.shown.front()) << "the wait state first shows the value before the level";
    EXPECT_EQ(shown, c.shown);
    // ActiveSelf checks that the object itself was switched off, not merely hidden by a parent.
    EXPECT_FALSE(Part(kStar, "CollectStarItems")->ActiveSelf());
    game.world.Step(2);
    EXPECT_EQ(Shown(kStar, "OpenState"), c.openAtEnd);
    EXPECT_EQ(Shown(kStar, "ProgressText"), !c.openAtEnd);
    // The button can be tapped only when the quest is complete, in agreement with the state shown.
    EXPECT_EQ(Part(kStar, "ClaimRewardButton")->GetComponent<engine::Button>()->IsInteractable(), c.openAtEnd);
  }
}

TEST(QuestWidgetsTest, TheChestPopupGrantsOnTheFirstTapListsItsRowsAndTheBarsEndOnTheStoredValues) {
  MenuGame game;
  // The quest is already complete, so the chest can be tapped without playing a level.
  game.User().SetCollectStarQuest(CollectStarQuestDTO{1000, 1000});
  ASSERT_TRUE(game.OpenMenuAgain());
  game.world.StepSeconds(0.5);
  const int gold = game.User().GetGold();
  std::optional<QuestReward> drawn;
  // The contents are not fixed by the test, so the reward carried by the event becomes the
  // expectation for the gold and the rows. The lambda writes to a local by reference, so it must
  // not be called after the test body ends.
  game.Registry().QuestController->OnCollectStarQuestChestOpen.Subscribe(
      game.Registry().QuestController.Get(), [&](const QuestReward& reward) { drawn = reward; });
  game.Tap(Part(kStar, "ClaimRewardButton")->GetRectTransform());
  auto* popup = testing_support::StepUntilPopupShown<QuestRewardPopup>(game.world);
  ASSERT_NE(popup, nullptr);
  engine::Text* caption = testing_support::GameWorld::FindComponent<engine::Text>(popup, "ClaimRewardText");
  EXPECT_EQ(caption->GetText(), "打开");
  // Showing the popup grants nothing yet; the gold changes with the first tap inside it.
  EXPECT_EQ(game.User().GetGold(), gold);
  // The back key does nothing here.
  popup->OnCloseButtonClicked();
  game.world.Step(10);
  ASSERT_EQ(game.ActivePopup<QuestRewardPopup>(), popup);

  game.Tap(testing_support::FindNamed(popup->GetGameObject(), "ClaimRewardButton")->GetRectTransform());
  EXPECT_TRUE(popup->IsChestOpened());
  EXPECT_EQ(caption->GetText(), "领取");
  const CollectStarQuestDTO quest = *game.User().GetCollectStarQuestQuest();
  EXPECT_EQ(quest.currentStarAmount, 0) << "opened: granted and reset";
  // Measured from the profile and compared with the event's reward further down, so the two must
  // agree.
  const int granted = game.User().GetGold() - gold;
  EXPECT_GE(granted, 0);
  EXPECT_EQ(game.Statistics().CountCustomEvents("chest", "chest", "start_Open"), 1);
  EXPECT_EQ(game.SupportLinesContaining("Chest Opened. Type: CollectStar - Gold: " + std::to_string(granted) +
                                        " - Total Gold: " + std::to_string(game.User().GetGold())),
            1);
  auto rowShown = [&](const std::string& name) {
    engine::GameObject* go = testing_support::FindNamed(popup->GetGameObject(), name);
    return go != nullptr && go->ActiveInHierarchy();
  };
  // The rows are those of the chest drawn (a given chest's rows are pinned by the popup's own test).
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(granted, drawn->GoldRewardAmount);
  EXPECT_EQ(rowShown("GoldReward"), drawn->GoldRewardAmount > 0);
  ASSERT_FALSE(drawn->PowerUpRewardList.empty());
  // Rows are numbered from 1 and filled in order: with two power-ups, rows 1 and 2 show and any
  // later ones stay hidden.
  for (int i = 1; i <= QuestRewardPopup::kPowerUpRows; ++i) {
    EXPECT_EQ(rowShown("PowerUpReward" + std::to_string(i)),
              static_cast<std::size_t>(i) <= drawn->PowerUpRewardList.size());
  }
  // The gold bar is frozen only for a chest that holds gold, so a grant of 0 may leave it running.
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed() || granted == 0);
  game.world.StepSeconds(0.8);
  game.Tap(testing_support::FindNamed(popup->GetGameObject(), "ClaimRewardButton")->GetRectTransform());
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(game.Statistics().CountCustomEvents("chest", "chest", "start_claim"), 1);
  // The contents fly in after the popup has closed, so both bars are awaited before their numbers
  // are read.
  ASSERT_TRUE(game.world.StepUntil(
      [&] { return !game.GoldBar().IsGoldBarFreezed() && !game.LifeBar().IsLifeBarFreezed(); }, 900));
  game.world.StepSeconds(2.0);
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(game.User().GetGold()));
  // Claiming brings the widget back to waiting with the reset count, ready for the next round of
  // stars.
  EXPECT_TRUE(Shown(kStar, "WaitState"));
  EXPECT_EQ(ProgressText(kStar), "0/1000");
}

}  // namespace
