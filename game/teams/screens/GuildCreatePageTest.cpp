/*
 * Plays the create tab as a user would, typing and tapping through TeamPageGame, and checks the
 * fields, the messages, the requests sent and the gold left. The CreatePage fixture opens the tab
 * with plenty of gold, for tests about the form itself. The tests about the price build their own
 * game, because the starting gold and the backend's answer are what they vary.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/core/VexoVerticalScrollRectPoolController.h"
#include "game/teams/screens/GuildBadgeItem.h"
#include "game/teams/screens/GuildBadgeSelectPopup.h"
#include "game/teams/screens/TeamScreensTestSupport.h"

namespace {

using namespace orvane;
using testing_support::TeamPageGame;

// The {0} in the page's message texts comes out as a line break, so the expected strings contain
// one.
const std::string kLengthMessage = "Team name should be\nat least three characters!";
const std::string kCharacterMessage = "This character\nis not supported!";

// Each test gets a new game with the create tab open. Level 120 lies between two steps of the
// level requirement, and 1000 gold covers the price of 200, so gold never blocks a request here.
class CreatePage : public ::testing::Test {
 protected:
  explicit CreatePage(int level = 120, int gold = 1000) : game(level, gold) {
    game.OpenTeamPage();
    game.TapTab(2);
  }
  GuildCreatePage& Page() { return game.Create(); }
  const GuildCreatePage::SceneReferences& Refs() { return Page().GetSceneReferences(); }
  // Clears the message left from typing first, so that whatever is read afterwards comes from this
  // tap.
  void TapCreate() {
    game.ClearInfoText();
    game.Tap(Refs()._createGuildButton.Get());
    game.Settle();
  }

  TeamPageGame game;
};

TEST_F(CreatePage, NamesAreCheckedForLengthFirstThenForTheirCharacters) {
  struct Case {
    const char* typed;
    const char* fieldText;
    const char* typingMessage;  // shown while typing, or empty
    bool sent;
  };
  // "ab" is typed without complaint and fails only at the create tap, being one character short.
  // Three spaces count as three supported characters, so that name is sent, and sent untrimmed.
  const Case cases[] = {
      {"ab", "ab", "", false},
      {"   ", "   ", "", true},
      {"a!", "a", "This character\nis not supported!", false},
      {"ab\xC3\xA9", "ab", "This character\nis not supported!", false},
      {"ab\xE4\xB8\xAD", "ab", "This character\nis not supported!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Showing the page again empties the form, so no case starts with the previous name.
    Page().ShowPage();
    game.ClearInfoText();
    // Requests are counted over the whole game, so each case compares with the count before it.
    const std::size_t before = game.Requests("/guild/createGuild");
    game.Type(Refs()._createGuildNameInputField.Get(), c.typed);
    EXPECT_EQ(Refs()._createGuildNameInputField->GetText(), c.fieldText);
    EXPECT_EQ(game.InfoText(), c.typingMessage);
    TapCreate();
    EXPECT_EQ(game.Requests("/guild/createGuild"), before + (c.sent ? 1 : 0));
    if (c.sent) {
      EXPECT_EQ(game.LastBody("/guild/createGuild")["guildName"], c.fieldText);
      break;  // the player is in the new team now
    }
    EXPECT_EQ(game.InfoText(), kLengthMessage);
  }
}

TEST_F(CreatePage, TheDescriptionDropsUnsupportedCharactersSilentlyAndTheButtonLightsAtThreeCharacters) {
  // The escaped bytes form one character, which must go as a whole, and the exclamation mark is
  // unsupported too, leaving "ok".
  game.Type(Refs()._createGuildDescriptionInputField.Get(), "ok\xE4\xB8\xAD!");
  EXPECT_EQ(Refs()._createGuildDescriptionInputField->GetText(), "ok");
  EXPECT_EQ(game.InfoText(), "");
  // The name is still empty, so the description alone does not light the button.
  EXPECT_EQ(Refs()._backgroundImage->GetColor(), GuildCreatePage::kCreateButtonInactiveColor);
  EXPECT_EQ(Refs()._goldImage->GetSprite(), Refs()._goldInactiveSprite);
  game.Type(Refs()._createGuildNameInputField.Get(), "abc");
  EXPECT_EQ(Refs()._backgroundImage->GetColor(), GuildCreatePage::kCreateButtonActiveColor);
  EXPECT_EQ(Refs()._goldImage->GetSprite(), Refs()._goldActiveSprite);
  EXPECT_EQ(Refs()._createGuildGoldAmountText->GetText(), "200");
}

TEST_F(CreatePage, TheLevelStepsByFiftyUpToThePlayersLevelAndResetsOnTheNextShow) {
  auto right = [&] { game.Tap(Refs()._createGuildMinLevelRequirementRightButton.Get()); };
  auto left = [&] { game.Tap(Refs()._createGuildMinLevelRequirementLeftButton.Get()); };
  // At 0 a step down changes nothing.
  left();
  EXPECT_EQ(Refs()._createGuildMinLevelRequirementText->GetText(), "0");
  right();
  EXPECT_EQ(Refs()._createGuildMinLevelRequirementText->GetText(), "50");
  right();
  EXPECT_EQ(Refs()._createGuildMinLevelRequirementText->GetText(), "100");
  game.ClearInfoText();
  // The next step would be 150, above the player's level of 120, so the value stays at 100 and the
  // message names 150.
  right();
  EXPECT_EQ(Refs()._createGuildMinLevelRequirementText->GetText(), "100");
  EXPECT_EQ(game.InfoText(), "You have to reach level\n150 to increase required\nlevel limit.");
  // The page's references hold no status arrow, so the test finds it by its path in the scene.
  game.Tap(
      engine::GameObject::Find(std::string(testing_support::kGuildActive) + "/GuildCreatePage/Content/StatusArrow"));
  EXPECT_EQ(Refs()._createGuildStatusText->GetText(), "Closed");

  // Going to another tab and back shows the page anew, which resets both the level and the status
  // changed above.
  game.TapTab(3);
  game.TapTab(2);
  EXPECT_EQ(Page().GuildCreateMinLevelRequirement(), 0);
  EXPECT_EQ(Refs()._createGuildMinLevelRequirementText->GetText(), "0");
  EXPECT_EQ(Refs()._createGuildStatusText->GetText(), "Open");
}

TEST_F(CreatePage, ThePickersChoiceShows) {
  game.Tap(
      engine::GameObject::Find(std::string(testing_support::kGuildActive) + "/GuildCreatePage/Content/BadgeButton"));
  auto* picker = game.WaitForPopup<GuildBadgeSelectPopup>();
  ASSERT_NE(picker, nullptr);
  // The picker's cells are the children of the list's scroll container.
  auto* cell =
      picker->GetSceneReferences()._selectBadgeScrollRect->GetSceneReferences()._scrollContainer->GetTransform();
  GuildBadgeItem* third = nullptr;
  for (int i = 0; i < cell->GetChildCount(); ++i) {
    auto* item = cell->GetChild(i)->GetGameObject()->GetComponent<GuildBadgeItem>();
    // The cell is found by its badge id and not by its position, so the order of the cells does
    // not matter. Children without the component are passed over.
    if (item != nullptr && item->BadgeId() == 3) third = item;
  }
  ASSERT_NE(third, nullptr);
  game.Tap(third);
  // The choice must also close the picker; the page is read once it is gone.
  ASSERT_TRUE(game.WaitNoPopup());
  EXPECT_EQ(Page().GuildCreateBadgeId(), 3);
  EXPECT_EQ(Refs()._badgeImage->GetSprite(), "GuildBadge3");
}

struct GoldCase {
  int gold;
  std::optional<int> answerCode;  // the backend's answer; none: no request goes out
  int goldAfter;
};

class CreateWithGold : public ::testing::TestWithParam<GoldCase> {};

TEST_P(CreateWithGold, ThePriceIsTakenOnceAfterTheBackendsYes) {
  const GoldCase c = GetParam();
  TeamPageGame game(20, c.gold);
  game.OpenTeamPage();
  game.TapTab(2);
  // Only a refusal needs a script; left alone, the backend accepts the request.
  if (c.answerCode && *c.answerCode != 0) game.w.backend.ScriptNext("/guild/createGuild", {.code = *c.answerCode});
  game.Type(game.Create().GetSceneReferences()._createGuildNameInputField.Get(), "Brave Owls");
  game.Tap(game.Create().GetSceneReferences()._createGuildButton.Get());
  game.Settle();
  // Runs on for a while after the answer, so a price taken a second time in these steps would show
  // in the gold below.
  game.w.world.Step(30);
  EXPECT_EQ(game.Requests("/guild/createGuild"), c.answerCode ? 1u : 0u);
  EXPECT_EQ(game.w.user->GetGold(), c.goldAfter);
  if (!c.answerCode) {
    EXPECT_TRUE(game.w.HasSupportLine("ShowStorePopup"));
    // An empty body confirms that no request went out when the store opened instead.
    EXPECT_EQ(game.LastBody("/guild/createGuild"), engine::Json());
  } else if (*c.answerCode == 0) {
    EXPECT_NE(game.TeamId(), "");
    EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildChat);
    EXPECT_TRUE(game.w.HasSupportLine("Gold Spent! Amount -> 200"));
  } else {
    // After a refusal the player has no team and stays on the create tab, with the gold untouched.
    EXPECT_EQ(game.TeamId(), "");
    EXPECT_EQ(game.Page().CurrentGuildPage, GuildPages::GuildCreate);
  }
}

// 199 gold is one short, so the store opens and nothing is sent. 200 is just enough and leaves 0.
// With 500 the request goes out, but the backend answers with code 63, so all 500 remain.
INSTANTIATE_TEST_SUITE_P(Gold, CreateWithGold,
                         ::testing::Values(GoldCase{199, std::nullopt, 199}, GoldCase{200, 0, 0},
                                           GoldCase{500, 63, 500}));

TEST(CreateAfterClose, AYesAfterTheTeamPageClosedStillTakesThePrice) {
  TeamPageGame game(20, 300);
  game.OpenTeamPage();
  game.TapTab(2);
  // Holding the answer lets the page close between the request and the reply.
  game.w.backend.ScriptNext("/guild/createGuild", {.held = true});
  game.Type(game.Create().GetSceneReferences()._createGuildNameInputField.Get(), "Late Larks");
  game.Tap(game.Create().GetSceneReferences()._createGuildButton.Get());
  // Waits until the answer is held, which shows that the request went out before the menu is
  // reopened.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  game.ReopenMenu();  // the page that asked is gone
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.w.StepUntil([&] { return !game.TeamId().empty(); }));
  game.Settle();
  // 300 less the price of 200 leaves 100, so the price was taken exactly once without the page
  // that asked.
  EXPECT_EQ(game.w.user->GetGold(), 100);
}

}  // namespace
