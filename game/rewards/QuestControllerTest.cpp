/*
 * Drives the quest controller inside a MenuGame, which supplies the registry, the user and the
 * popups, and judges most results by the records in the profile. GoogleTest builds a new fixture
 * for each test, so the tests that use it start from a fresh game. The last test has no fixture
 * because it must write the stored profile before the game loads it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/SessionDataController.h"
#include "game/rewards/GiftTestSupport.h"
#include "game/rewards/QuestController.h"
#include "game/rewards/QuestRewardPopupArgs.h"

using namespace orvane;
using testing_support::GiftGame;
using testing_support::MenuGame;
using testing_support::StoredProfile;

namespace {

class QuestControllerTest : public ::testing::Test {
 protected:
  QuestController& Quests() { return *game.Registry().QuestController; }
  // A missing record reads as a default one here, so it shows up as a wrong number in an
  // expectation instead of as access to an empty optional.
  CollectStarQuestDTO Stars() { return game.User().GetCollectStarQuestQuest().value_or(CollectStarQuestDTO{}); }
  int RequiredLevel() { return game.User().GetReachLevelQuest().value_or(ReachLevelQuestDTO{}).requiredLevel; }

  MenuGame game;
};

// 990 + 30 would be 1020, so only 10 of the 30 stars may be taken. The next 12 meet a complete
// quest and leave the record alone.
TEST_F(QuestControllerTest, StarsStopAtTheRequirementAndNothingIsAddedOnceTheQuestIsComplete) {
  game.User().SetCollectStarQuest(CollectStarQuestDTO{1000, 990});
  Quests().IncreaseQuestStarCollectAmount(30);
  EXPECT_EQ(Stars().currentStarAmount, 1000);
  EXPECT_TRUE(Quests().CheckCollectStarQuestRequirements());
  Quests().IncreaseQuestStarCollectAmount(12);
  EXPECT_EQ(Stars().currentStarAmount, 1000);
  // A negative count never takes stars away.
  game.User().SetCollectStarQuest(CollectStarQuestDTO{1000, 40});
  Quests().IncreaseQuestStarCollectAmount(-25);
  EXPECT_EQ(Stars().currentStarAmount, 40);
  Quests().ResetCollectStarQuest();
  EXPECT_EQ(Stars().requiredStarAmount, 1000);
  EXPECT_EQ(Stars().currentStarAmount, 0);
}

TEST_F(QuestControllerTest, TheSessionValuesAreSetAndTheReturnFlagFollowsTheQuestEvenForNoStars) {
  SessionDataController& session = *game.Registry().SessionDataController;
  // The two amounts sit on either side of the boundary. The round with 999 also shows that a true
  // flag left over from the first round is cleared, even when 0 stars are passed.
  for (int current : {1000, 999}) {
    SCOPED_TRACE(current);
    game.User().SetCollectStarQuest(CollectStarQuestDTO{1000, current});
    Quests().SetSessionStarCollectVariables(0);
    EXPECT_EQ(session.ShouldReturnMainMenuForChest, current == 1000);
    Quests().SetSessionStarCollectVariables(17);
    EXPECT_EQ(session.GetLastQuestStarCollectAmount(), 17);
    EXPECT_EQ(session.GetLastQuestStarCollectAmount(), 0) << "read once";
    // The quest value has just been read and used up; the tournament value must still be there,
    // since each has its own reader.
    EXPECT_EQ(session.GetLastTournamentStarCollectAmount(), 17);
  }
}

TEST_F(QuestControllerTest, TheReachLevelQuestResetsToTheNextMultipleOfFiveAboveTheLevel) {
  // Levels on a multiple of five must move on by a full step (10 gives 15), the others go up to
  // the next multiple (14 gives 15). Right after a reset the quest is unmet; at exactly the target
  // level it is met, because the check is >=.
  for (auto [level, target] : std::vector<std::pair<int, int>>{{5, 10}, {7, 10}, {10, 15}, {14, 15}, {15, 20}}) {
    SCOPED_TRACE(level);
    game.User().SetUserLevel(level);
    Quests().ResetReachLevelQuest();
    EXPECT_EQ(RequiredLevel(), target);
    EXPECT_FALSE(Quests().CheckReachLevelQuestRequirements());
    game.User().SetUserLevel(target);
    EXPECT_TRUE(Quests().CheckReachLevelQuestRequirements());
  }
}

TEST_F(QuestControllerTest, OpeningAChestRaisesItsEventBeforeTheGrantAndResetsTheQuestAfter) {
  // The recording template stands in for the real popup, so the test can take the arguments from
  // its records and call the open action itself.
  testing_support::UseRecordingTemplate(game.Popups()._questRewardPopup, "Popups/TestQuestRewardPopup");
  game.User().SetCollectStarQuest(CollectStarQuestDTO{1000, 1000});
  game.User().SetUserLevel(12);
  game.User().SetReachLevelQuest(ReachLevelQuestDTO{10});
  std::vector<std::string> order;
  // The text captures gold and stars at the moment of the event. Unchanged gold and a count of
  // 1000 prove that neither the grant nor the reset had run yet.
  Quests().OnCollectStarQuestChestOpen.Subscribe(&Quests(), [&](const QuestReward& reward) {
    order.push_back("star event gold=" + std::to_string(game.User().GetGold()) +
                    " stars=" + std::to_string(Stars().currentStarAmount));
    EXPECT_EQ(reward.QuestType, QuestTypes::CollectStar);
  });
  Quests().OnReachLevelQuestChestOpen.Subscribe(
      &Quests(), [&](const QuestReward&) { order.push_back("level event target=" + std::to_string(RequiredLevel())); });
  int closes = 0;
  Quests().OnCollectStarQuestPopupClose.Subscribe(&Quests(), [&] { ++closes; });

  const int gold = game.User().GetGold();
  Quests().ShowCollectStarQuestPopup();
  ASSERT_TRUE(game.world.StepUntil([] { return !testing_support::RecordingPopup::Records().empty(); }, 60));
  auto args = std::dynamic_pointer_cast<QuestRewardPopupArgs>(testing_support::RecordingPopup::Records().back());
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->QuestReward.QuestType, QuestTypes::CollectStar);
  // Does what the first tap does in the real popup. Event, claim and reset all run inside this
  // call, so the results can be checked right after it without stepping the world.
  args->OnQuestChestOpen(args->QuestReward);
  EXPECT_EQ(order, std::vector<std::string>{"star event gold=" + std::to_string(gold) + " stars=1000"});
  EXPECT_EQ(game.User().GetGold(), gold + args->QuestReward.GoldRewardAmount);
  EXPECT_EQ(Stars().currentStarAmount, 0);
  // The close action travels through the popup arguments back to the controller's close event,
  // which must be raised exactly once.
  game.Popups().GetCurrentActivePopup()->OnCloseButtonClicked();
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(closes, 1);

  Quests().ShowReachLevelQuestPopup();
  // The records are not cleared between the two popups, so the second one is awaited as a count of
  // 2 and read from the back.
  ASSERT_TRUE(game.world.StepUntil([] { return testing_support::RecordingPopup::Records().size() == 2; }, 60));
  args = std::dynamic_pointer_cast<QuestRewardPopupArgs>(testing_support::RecordingPopup::Records().back());
  ASSERT_NE(args, nullptr);
  args->OnQuestChestOpen(args->QuestReward);
  EXPECT_EQ(order.back(), "level event target=10");
  // The level is still 12, so the new target is 12 / 5 * 5 + 5 = 15.
  EXPECT_EQ(RequiredLevel(), 15);
}

TEST(QuestRecordsAtLoadTest, AnOldRecordStartsTheStarQuestAndABrokenRecordIsMadeAnew) {
  // The optionals describe what the profile holds before loading, with nullopt for a record that
  // is absent; the last two numbers are what must be there afterwards.
  struct Case {
    const char* name;
    std::optional<DestroyBricksQuestDTO> old;
    std::optional<CollectStarQuestDTO> stored;
    std::optional<ReachLevelQuestDTO> reach;
    int stars;
    int target;
  };
  // An old record passes on its progress, so 250 becomes 250 of 1000, while -1 starts at 0. Valid
  // records stay as they are. A negative requirement discards the whole star record: with {-3,
  // 500} the 500 stars are not kept.
  const Case cases[] = {
      {"old record of 250", DestroyBricksQuestDTO{250, 3}, std::nullopt, std::nullopt, 250, 10},
      {"old record of -1", DestroyBricksQuestDTO{-1, -1}, std::nullopt, std::nullopt, 0, 10},
      {"no records", std::nullopt, std::nullopt, std::nullopt, 0, 10},
      {"kept", std::nullopt, CollectStarQuestDTO{1000, 321}, ReachLevelQuestDTO{15}, 321, 15},
      {"negative stars", std::nullopt, CollectStarQuestDTO{1000, -40}, ReachLevelQuestDTO{-5}, 0, 10},
      {"negative requirement", std::nullopt, CollectStarQuestDTO{-3, 500}, ReachLevelQuestDTO{10}, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At level 7 a target made anew is 10. In the last case 10 is also the stored target, which is
    // valid and simply stays.
    StoredProfile stored([&](User& user) {
      user.Level = 7;
      user.DestroyBricksQuest = c.old;
      user.CollectStarQuest = c.stored;
      user.ReachLevelQuest = c.reach;
    });
    // The profile has to be stored before the game is built, since the records are put right while
    // loading; the test itself calls no quest method.
    MenuGame game(stored.Options());
    const auto& stars = game.User().GetCollectStarQuestQuest();
    ASSERT_TRUE(stars.has_value());
    EXPECT_EQ(stars->requiredStarAmount, 1000);
    EXPECT_EQ(stars->currentStarAmount, c.stars);
    ASSERT_TRUE(game.User().GetReachLevelQuest().has_value());
    EXPECT_EQ(game.User().GetReachLevelQuest()->requiredLevel, c.target);
  }
}

}  // namespace
