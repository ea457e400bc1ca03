/*
 * Feeds hand-made rewards to the real quest popup and compares the rows it lists with a table,
 * then the granted amounts with the profile. Each case builds its own game and goes through the
 * same steps: show, tap to open, wait for the animations, measure the rows, tap again to close.
 * Gold and power-up stocks are noted beforehand, so the checks work on differences and not on
 * fixed starting amounts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/menu/MenuTestSupport.h"
#include "game/profile/UserController.h"
#include "game/rewards/QuestRewardPopup.h"
#include "game/rewards/QuestRewardPopupArgs.h"
#include "game/rewards/RewardController.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::MenuGame;

namespace {

// Active rows are gathered in this order, so each case must list its expected rows in the same
// order.
constexpr const char* kAllRows[] = {"LifeReward",     "InfiniteLifeReward", "GoldReward",    "PowerUpReward1",
                                    "PowerUpReward2", "PowerUpReward3",     "PowerUpReward4"};

// A type missing from the list counts as 0, so the stock before a first grant needs no special
// case.
int Stock(UserController& user, PowerUpTypes type) {
  for (const PowerUpDTO& p : user.GetPowerUpList()) {
    if (p.powerUpType == type) return p.powerUpAmount;
  }
  return 0;
}

// A given chest through the real popup controller, template and touch path: the first tap opens it
// and grants it, and the popup lists exactly its rows (text and picture), one under another and
// centred as a block in the rewards area, whichever rows are shown.
TEST(QuestRewardPopupTest, AChestListsExactlyItsRowsOneUnderAnotherCentredAndGrantsThem) {
  // An empty sprite skips the picture check, as the gold and life rows do.
  struct Row {
    std::string name;
    std::string text;
    std::string sprite;  // of a power-up row
  };
  struct Case {
    const char* name;
    QuestReward reward;
    std::vector<Row> rows;
  };
  // Two of one power-up must fill a single row reading +2, not two rows. In the last case 60
  // minutes are turned into 60 * 60 seconds to get the expected text.
  const Case cases[] = {
      {"12 gold and two power-ups",
       QuestReward(QuestTypes::CollectStar, 0, 0, 12, {{PowerUpTypes::Magnet, 1}, {PowerUpTypes::Shuffle, 1}}),
       {{"GoldReward", "+12", ""}, {"PowerUpReward1", "+1", "MagnetIcon"}, {"PowerUpReward2", "+1", "ShuffleIcon"}}},
      {"20 gold and one power-up twice",
       QuestReward(QuestTypes::ReachLevel, 0, 0, 20, {{PowerUpTypes::ExtraTime, 2}}),
       {{"GoldReward", "+20", ""}, {"PowerUpReward1", "+2", "ExtraTimeIcon"}}},
      {"lives, an hour of infinite lives and gold",
       QuestReward(QuestTypes::CollectStar, 2, 60, 5, {}),
       {{"LifeReward", "+2", ""},
        {"InfiniteLifeReward", TimeController::GetPrettyTimeText(60 * 60, false), ""},
        {"GoldReward", "+5", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuGame game;
    ASSERT_TRUE(game.OpenMenuAgain());
    const int gold = game.User().GetGold();
    // Runs parallel to the reward's power-up list: stocks[i] is the amount held of entry i before
    // the grant.
    std::vector<int> stocks;
    for (const PowerUpDTO& p : c.reward.PowerUpRewardList) stocks.push_back(Stock(game.User(), p.powerUpType));
    int opened = 0;
    // The open action claims the reward directly, in place of the quest controller, so no quest
    // record is reset here.
    game.Popups().ShowQuestRewardPopup(std::make_shared<QuestRewardPopupArgs>(
        c.reward,
        [&](const QuestReward& reward) {
          ++opened;
          EXPECT_EQ(reward, c.reward);
          game.Registry().RewardController->ClaimQuestRewardChest(reward);
        },
        PopupArgs::Action(), PopupArgs::Action()));
    auto* popup = testing_support::StepUntilPopupShown<QuestRewardPopup>(game.world);
    ASSERT_NE(popup, nullptr);
    auto find = [&](const std::string& name) { return testing_support::FindNamed(popup->GetGameObject(), name); };
    EXPECT_FALSE(find("Rewards")->ActiveInHierarchy()) << "closed: nothing listed yet";

    game.Tap(find("ClaimRewardButton")->GetRectTransform());
    EXPECT_EQ(opened, 1);
    // One second outlasts both animations, the fade at about 0.45 s and the slide at 0.6 s, so the
    // rows are fully shown and the button accepts the second tap.
    game.world.StepSeconds(1.0);
    std::vector<std::string> shown;
    for (const char* name : kAllRows) {
      if (find(name)->ActiveInHierarchy()) shown.emplace_back(name);
    }
    std::vector<std::string> wanted;
    for (const Row& row : c.rows) wanted.push_back(row.name);
    EXPECT_EQ(shown, wanted);

    engine::RectTransform* area = find("Rewards")->GetRectTransform();
    // Forces the layout before positions are read, so they do not depend on whether a layout pass
    // has already run.
    engine::RectLayout::ForceUpdate(area);
    std::vector<float> ys;
    for (const Row& row : c.rows) {
      SCOPED_TRACE(row.name);
      engine::GameObject* go = find(row.name);
      EXPECT_EQ(testing_support::FindNamed(go, "Text")->GetComponent<engine::Text>()->GetText(), row.text);
      if (!row.sprite.empty()) {
        EXPECT_EQ(testing_support::FindNamed(go, "Icon")->GetComponent<engine::Image>()->GetSprite(), row.sprite);
      }
      EXPECT_NEAR(go->GetTransform()->GetPosition().x, area->GetPosition().x, 0.01f) << "centred";
      ys.push_back(go->GetTransform()->GetPosition().y);
    }
    // A case with two rows has a single gap, which is compared with itself; the even spacing is
    // really tested by the cases with three rows.
    for (std::size_t i = 1; i < ys.size(); ++i) {
      EXPECT_LT(ys[i], ys[i - 1]) << "under the row before";
      EXPECT_NEAR(ys[i - 1] - ys[i], ys[0] - ys[1], 0.01f) << "evenly";
    }
    // The midpoint between the first and last row must fall on the area's centre: rows at 100, 0
    // and -100 around it average to 0.
    EXPECT_NEAR((ys.front() + ys.back()) / 2.0f, area->GetPosition().y, 0.01f) << "the block centred";

    EXPECT_EQ(game.User().GetGold(), gold + c.reward.GoldRewardAmount);
    // Each entry is checked on its own against its earlier stock, which works because no case
    // lists the same power-up type twice.
    for (std::size_t i = 0; i < c.reward.PowerUpRewardList.size(); ++i) {
      const PowerUpDTO& p = c.reward.PowerUpRewardList[i];
      EXPECT_EQ(Stock(game.User(), p.powerUpType), stocks[i] + p.powerUpAmount);
    }
    // The same button now closes the popup, so the open count and the gold must stay as they were
    // after the first tap.
    game.Tap(find("ClaimRewardButton")->GetRectTransform());
    ASSERT_TRUE(game.StepUntilNoPopup());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(game.User().GetGold(), gold + c.reward.GoldRewardAmount) << "the second tap closes, granting nothing";
  }
}

}  // namespace
