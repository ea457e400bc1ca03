/*
 * Runs the lives page inside a whole menu game and checks both what it shows and what it writes to
 * the profile. LifePage fills the profile first and then reopens the menu, because the page reads
 * gifts and team state at its start. Checks go through the visible object tree, the page's rows
 * and the user's life inventory. The energy look has its own test, since its profile must exist
 * before the game is built. WaitingHelps adds a scripted fake backend, whose request counts tell
 * when an exchange has begun.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/menu/LifeInventoryItem.h"
#include "game/menu/MenuTestSupport.h"
#include "game/teams/GuildMenuPage.h"
#include "game/teams/chat/ChatController.h"
#include "testing/BackendTestSupport.h"

using namespace orvane;
using testing_support::MenuGame;

namespace {

// Builds a gift whose sender id follows from its id, so Gift("a", ...) comes from "sender-a". The
// sender name stays empty for gifts that no player sent, such as chests.
LifeDTO Gift(const std::string& id, LifeEarnTypes type, const std::string& sender = "", int count = 1) {
  return LifeDTO{id, type, "sender-" + id, sender, count};
}

// The lives page, shown, after a menu start that found `gifts` in the profile.
class LifePage : public ::testing::Test {
 protected:
  // Adds the gifts to what the profile already holds, so a second call in the same test keeps
  // earlier gifts that are still unused. It has to return void, because ASSERT_TRUE leaves the
  // function with a plain return.
  void Start(const std::vector<LifeDTO>& gifts) {
    for (const LifeDTO& gift : gifts) game.User().AddLifeToLifeInventory(gift);
    // The gifts must be in the profile before this call, as the page builds its rows while the
    // menu starts.
    ASSERT_TRUE(game.OpenMenuAgain());
    // Going by way of the store page makes the next call a real change of page, whichever page the
    // menu opened on. The second of stepping then gives the pager time to arrive.
    game.Pager().SetCurrentMenuPage(MenuPages::StoreMenu);
    game.Pager().SetCurrentMenuPage(MenuPages::LifeMenu);
    game.world.StepSeconds(1.0);
  }
  LifeMenuPage& Page() { return game.LifePage(); }
  // Returns "<hidden>" when the lookup finds no object, so a comparison with a hidden label fails
  // with a readable message and not with a null pointer.
  std::string Text(const std::string& child) {
    engine::GameObject* go = engine::GameObject::Find(std::string(testing_support::kLifePage) + "/" + child);
    return go != nullptr ? go->GetComponent<engine::Text>()->GetText() : "<hidden>";
  }
  // Relies on Find passing over inactive objects, so a state that exists in the scene but is
  // switched off counts as not shown.
  bool Shown(const std::string& child) {
    return engine::GameObject::Find(std::string(testing_support::kLifePage) + "/" + child) != nullptr;
  }

  MenuGame game;
};

// One gift comes from a team member and two from chests. Only the team gift has a sender name, the
// "sent you" wording and the life icon; a chest row takes its title from the earn type.
TEST_F(LifePage, EachGiftIsARowWithItsSender) {
  Start({Gift("a", LifeEarnTypes::GuildHelpRequest, "Ann"), Gift("b", LifeEarnTypes::StarChest),
         Gift("c", LifeEarnTypes::LevelChest)});
  ASSERT_EQ(Page().RowCount(), 3u);
  struct Row {
    const char* name;
    const char* desc;
    bool lifeIcon;
  };
  const Row rows[] = {
      {"Ann", "sent you a life!", true}, {"星星宝箱", "free life!", false}, {"等级宝箱", "free life!", false}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& refs = Page().RowAt(i)->GetSceneReferences();
    EXPECT_EQ(refs._senderNameText->GetText(), rows[i].name);
    EXPECT_EQ(refs._senderDescText->GetText(), rows[i].desc);
    EXPECT_EQ(refs._lifeParent->ActiveSelf(), rows[i].lifeIcon);
    EXPECT_FALSE(refs._energyParent->ActiveSelf());
  }
  EXPECT_EQ(Page().RowAt(0)->GetSceneReferences()._senderDescText->GetColor(),
            engine::Color::FromBytes(240, 113, 113, 255));
  EXPECT_EQ(Text("Header/HeaderText"), "Lives");
  // Three gifts of one life each give 3.
  EXPECT_EQ(Text("Header/SelectLifeCount/Count"), "3");
  EXPECT_TRUE(Shown("EnoughLifeState"));
  EXPECT_FALSE(Shown("EmptyLifeState"));
}

// Each round changes the team facts and starts the menu again on the same game. No gift is ever
// added, so the inventory stays empty and the team facts alone choose the state.
TEST_F(LifePage, WithoutGiftsThePageSaysHowToGetLives) {
  struct Case {
    const char* name;
    bool inTeam;
    bool everJoined;
    const char* header;
    const char* state;
  };
  const Case cases[] = {
      {"in a team", true, true, "Lives", "EmptyLifeState"},
      {"never in a team", false, false, "Free Lives & Coins", "NotJoinedWithGoldState"},
      {"left a team", false, true, "Free Lives & Coins", "NotJoinedWithoutGoldState"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty team id stands for a player without a team. Whether the player was ever in one is a
    // separate flag, and it decides if the coin offer for a first join still applies.
    game.User().SetGuildData(GuildDataDTO{c.inTeam ? "team-1" : ""});
    game.User().SetIsJoinedAnyGuild(c.everJoined);
    Start({});
    EXPECT_EQ(Text("Header/HeaderText"), c.header);
    // Goes through all four states, so it also catches two of them being shown together.
    for (const char* state :
         {"EmptyLifeState", "NotJoinedWithGoldState", "NotJoinedWithoutGoldState", "EnoughLifeState"}) {
      EXPECT_EQ(Shown(state), std::string(state) == c.state) << state;
    }
    EXPECT_FALSE(Shown("Header/SelectLifeCount"));
  }
  // The last round left the player outside a team, so the team is set again before the texts of
  // the team state are read.
  game.User().SetGuildData(GuildDataDTO{"team-1"});
  Start({});
  EXPECT_EQ(Text("EmptyLifeState/Description"),
            "You dont have any extra lives!\nGet free lives from your team members.");
  EXPECT_TRUE(Shown("EmptyLifeState/AskLivesButton"));
  EXPECT_FALSE(Shown("EmptyLifeState/AskEnergyButton"));
  game.User().SetGuildData(GuildDataDTO{""});
  game.User().SetIsJoinedAnyGuild(false);
  Start({});
  // The amount in the text matches kFirstGuildJoinGold, so a change of that constant has to be
  // followed here.
  EXPECT_EQ(Text("NotJoinedWithGoldState/Description"),
            "Join a Team and get\n<color=red>Free</color> <size=30>100</size> <color=red>Coins now!</color>");
}

// Separates the two moments of using a gift. The life count, the inventory and the row change with
// the tap, while the bar holds the old number until the icon lands.
TEST_F(LifePage, UsingAGiftFliesItsLivesInAndTakesTheRowAway) {
  // Four lives leave room for one more; with full lives the tap would be refused, as the next test
  // shows.
  game.SetLives(4);
  Start({Gift("a", LifeEarnTypes::GuildHelpRequest, "Ann")});
  ASSERT_EQ(Page().RowCount(), 1u);
  LifeInventoryItem* row = Page().RowAt(0);
  // The row and its button are good only up to the tap, since using the gift takes the row away.
  engine::Button* use = row->GetGameObject()->GetComponentInChildren<engine::Button>();
  game.Tap(use);
  EXPECT_TRUE(game.LifeBar().IsLifeBarFreezed());
  EXPECT_EQ(game.Lives().GetCurrentLife(), 5);
  EXPECT_TRUE(game.User().GetLifeInventory().empty());
  EXPECT_EQ(Page().RowCount(), 0u);
  // The controller already says 5 here, but the frozen bar still reads 4.
  EXPECT_EQ(game.LifeBar().GetSceneReferences()._lifeAmountText->GetText(), "4") << "until the icon lands";
  game.world.StepSeconds(1.5);
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
  EXPECT_EQ(game.LifeBar().GetSceneReferences()._lifeAmountText->GetText(), "5");
  EXPECT_TRUE(Shown("NotJoinedWithGoldState")) << "the last gift was used";
}

// Sets no lives, as a new game starts with them full. The refusal has to leave the gift in both
// the profile and the list.
TEST_F(LifePage, WithFullLivesAGiftIsKept) {
  Start({Gift("a", LifeEarnTypes::LevelChest)});
  game.Tap(Page().RowAt(0)->GetGameObject()->GetComponentInChildren<engine::Button>());
  EXPECT_EQ(game.Registry().InformationTextController->GetSceneReferences()._informationText->GetText(),
            "Your lives are full");
  EXPECT_EQ(game.User().GetLifeInventory().size(), 1u);
  EXPECT_EQ(Page().RowCount(), 1u);
  EXPECT_FALSE(game.LifeBar().IsLifeBarFreezed());
}

TEST_F(LifePage, TheAskButtonLeadsToTheTeamsPage) {
  game.User().SetGuildData(GuildDataDTO{"team-1"});
  Start({});
  game.Tap(engine::GameObject::Find(std::string(testing_support::kLifePage) + "/EmptyLifeState/AskLivesButton")
               ->GetRectTransform());
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::GuildMenu);
  // The teams page opened its first tab for a player in a team: the chat.
  auto* guildPage = testing_support::Find<GuildMenuPage>("MenuCanvas/SafeArea/PageStrip/GuildMenuPage");
  // Stops the test here, since the next lines dereference the pointer.
  ASSERT_NE(guildPage, nullptr);
  EXPECT_EQ(guildPage->CurrentGuildTab, GuildTabs::Tab1);
  EXPECT_EQ(guildPage->CurrentGuildPage, GuildPages::GuildChat);
}

// Sends the same help twice with only the addressee changed. The second call shows that the help
// itself was fit to become a gift, so the first was passed over because of the user id.
TEST_F(LifePage, AHelpMessageForAnotherPlayerChangesNothing) {
  Start({});
  WaitingHelpDTO help{LifeEarnTypes::GuildHelpRequest, "h1", "s1", "Sam", 1, 1};
  game.Registry().ChatController->OnSendHelpMessageReceive("someone-else", help);
  EXPECT_TRUE(game.User().GetLifeInventory().empty());
  game.Registry().ChatController->OnSendHelpMessageReceive(game.User().GetUserId(), help);
  EXPECT_EQ(game.User().GetLifeInventory().size(), 1u);
  EXPECT_EQ(Page().RowCount(), 1u);
}

TEST_F(LifePage, TheHeaderLiesClearOfTheScenesTopButtons) {
  Start({});
  engine::GameObject* header = engine::GameObject::Find(std::string(testing_support::kLifePage) + "/Header");
  ASSERT_NE(header, nullptr);
  // Canvas rectangles put the header and the buttons in one coordinate space although their
  // parents differ.
  const engine::Rect headerRect = engine::RectLayout::GetCanvasRect(header->GetRectTransform());
  for (const char* button : {"MenuCanvas/SafeArea/TopBar/ShopButton", "MenuCanvas/SafeArea/TopBar/SettingsButton"}) {
    SCOPED_TRACE(button);
    engine::GameObject* go = engine::GameObject::Find(button);
    ASSERT_NE(go, nullptr);
    const engine::Rect overlap = headerRect.Intersect(engine::RectLayout::GetCanvasRect(go->GetRectTransform()));
    // Two rectangles overlap only when the shared part has both width and height, so touching
    // edges are accepted.
    EXPECT_TRUE(overlap.width <= 0.0f || overlap.height <= 0.0f);
  }
}

// Reads the row without moving the pager to the page: rows are built at the page's start and not
// when it is shown.
TEST(LifePageLook, TheEnergyLookSaysEnergy) {
  // The status and the gift go into the stored profile because the game loads it while being
  // constructed.
  testing_support::StoredProfile stored([](User& u) {
    u.EnergyABStatus = 1;
    u.LifeInventory = {Gift("a", LifeEarnTypes::GuildHelpRequest, "Ann")};
  });
  MenuGame game(stored.Options());
  LifeMenuPage& page = game.LifePage();
  ASSERT_EQ(page.RowCount(), 1u);
  const auto& refs = page.RowAt(0)->GetSceneReferences();
  EXPECT_EQ(refs._senderDescText->GetText(), "sent you an energy!");
  EXPECT_EQ(refs._senderDescText->GetColor(), engine::Color::FromBytes(255, 186, 0, 255));
  EXPECT_TRUE(refs._energyParent->ActiveSelf());
  EXPECT_FALSE(refs._lifeParent->ActiveSelf());
}

// ---- Waiting helps from the backend -----------------------------------------------------------

class WaitingHelps : public ::testing::Test {
 protected:
  WaitingHelps() : backend(testing_support::kPepper, testing_support::kAdminKey) {
    // EXPECT and not ASSERT, because a constructor cannot use the fatal form. The backend has to
    // run and be selected before the game is created.
    EXPECT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    game = std::make_unique<MenuGame>();
  }
  ~WaitingHelps() override {
    // The game goes first, so it never runs with the overrides already cleared.
    game.reset();
    engine::Settings::ClearOverrides();
  }

  // Builds one entry of the backend's answer. The remaining count matters to the page: zero ends
  // the waiting.
  static engine::Json Help(const std::string& id, int remaining, const std::string& sender) {
    return engine::Json{{"helpEarnType", 30},   {"helpId", id},   {"senderId", "id-" + sender},
                        {"senderName", sender}, {"helpCount", 1}, {"remainingHelpCount", remaining}};
  }
  // Starts the menu again with the waiting flag set and waits for the page's exchange.
  bool StartAndWait(std::size_t requests) {
    // The count to reach is a total since the backend started, so callers pass the earlier count
    // plus one. Reaching it means the request arrived, not that the page has handled the answer,
    // so the tests step further before checking.
    game->User().SetIsWaitingHelp(true);
    if (!game->OpenMenuAgain()) return false;
    return testing_support::StepUntilAnswered(
        game->world, [&] { return backend.RequestCount("/app/getWaitingHelps") >= requests; }, 600);
  }

  testing_support::FakeBackend backend;
  std::unique_ptr<MenuGame> game;
};

// The answer holds one id the player already has, one new id twice and one new id with nothing
// remaining. "old" is skipped, h1 is added once and h2 is added and ends the waiting, which leaves
// three gifts.
TEST_F(WaitingHelps, NewHelpsBecomeGiftsAndEveryGiftIsClearedOnTheBackend) {
  game->User().AddLifeToLifeInventory(Gift("old", LifeEarnTypes::GuildHelpRequest, "Old"));
  testing_support::BackendScript script;
  script.members = engine::Json{{"waitingHelps", engine::Json::array({Help("old", 3, "Old"), Help("h1", 2, "Ann"),
                                                                      Help("h1", 2, "Ann"), Help("h2", 0, "Bob")})}};
  // Scripted before the menu starts, as the page sends its request during that start.
  backend.ScriptNext("/app/getWaitingHelps", script);
  const std::size_t before = backend.RequestCount("/app/getWaitingHelps");
  ASSERT_TRUE(StartAndWait(before + 1));
  ASSERT_TRUE(testing_support::StepUntilAnswered(
      game->world, [&] { return backend.RequestCount("/app/clearWaitingHelps") == 1; }, 600));
  std::vector<std::string> ids;
  for (const LifeDTO& gift : game->User().GetLifeInventory()) ids.push_back(gift.id + ":" + gift.senderName);
  EXPECT_EQ(ids, (std::vector<std::string>{"old:Old", "h1:Ann", "h2:Bob"})) << "a known id is not credited twice";
  EXPECT_FALSE(game->User().GetIsWaitingHelp()) << "a help with no remaining helps ends the waiting";
  // The clear request names "old" too: it lists every gift in the inventory, not just those added
  // now.
  EXPECT_EQ(backend.LastBody("/app/clearWaitingHelps")["clearHelpIds"], engine::Json::array({"old", "h1", "h2"}));
  EXPECT_EQ(game->LifePage().RowCount(), 3u);
}

// Both answers carry a proper help, so an empty inventory shows that the answer was turned down
// and not that it had nothing to give.
TEST_F(WaitingHelps, AFailedAnswerChangesNothingAndTheNextStartAsksAgain) {
  for (testing_support::BackendScript script :
       {testing_support::BackendScript{testing_support::BackendFault::None, 3},
        testing_support::BackendScript{testing_support::BackendFault::WrongHash}}) {
    script.members = engine::Json{{"waitingHelps", engine::Json::array({Help("h1", 2, "Ann")})}};
    backend.ScriptNext("/app/getWaitingHelps", script);
    const std::size_t before = backend.RequestCount("/app/getWaitingHelps");
    ASSERT_TRUE(StartAndWait(before + 1));
    game->world.StepSeconds(0.5);
    EXPECT_TRUE(game->User().GetLifeInventory().empty());
    // The flag staying set is what makes a later start ask again. Clearing on the backend now
    // would lose a help that was never credited.
    EXPECT_TRUE(game->User().GetIsWaitingHelp());
    EXPECT_EQ(backend.RequestCount("/app/clearWaitingHelps"), 0u);
  }
}

TEST_F(WaitingHelps, WithoutTheWaitingFlagNothingIsAsked) {
  game->User().SetIsWaitingHelp(false);
  // Compared with an earlier count, so requests made while the fixture was built do not matter.
  const std::size_t before = backend.RequestCount("/app/getWaitingHelps");
  ASSERT_TRUE(game->OpenMenuAgain());
  game->world.StepSeconds(0.5);
  EXPECT_EQ(backend.RequestCount("/app/getWaitingHelps"), before);
}

}  // namespace
