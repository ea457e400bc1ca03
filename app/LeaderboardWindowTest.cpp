/*
 * Runs the real game in a desktop window against a fake backend and checks the rankings screens by
 * object state and by pictures. The fixture fills the backend with players, teams and friends
 * before the game starts, so the pages have rows to fetch when they open. One test walks the tabs
 * of the menu page, the share strip and the invite popup in sequence within one game; the other
 * reaches the popup board through a click on the menu's button. The shared order is to open
 * something, step the world until the answer has arrived, assert on rows or visibility, then take
 * a picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/ShareScreen.h"
#include "app/WindowTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/menu/MenuSceneController.h"
#include "game/menu/MenuUI.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardFriendPage.h"
#include "game/rankings/LeaderboardItem.h"
#include "game/rankings/LeaderboardMenuPageAB.h"
#include "game/rankings/LeaderboardPopup.h"
#include "game/rankings/LeaderboardTeamPage.h"
#include "game/rankings/PanelLeaderboard.h"
#include "game/rankings/ReferralController.h"
#include "testing/BackendTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using engine::Vec2;
using testing_support::GameWindow;
using testing_support::Screenshot;

// How many distinct colours a picture holds (sampled on a grid): a flat picture has one.
std::size_t Colours(const Screenshot& shot) {
  // Colours go into a set, so a repeated one counts once. Sampling takes one pixel in 7 along both
  // axes: a 540 x 960 picture gives 78 x 138 = 10764 samples.
  std::set<std::uint32_t> seen;
  for (int y = 0; y < shot.height; y += 7) {
    for (int x = 0; x < shot.width; x += 7) {
      // Pixels lie row after row at four bytes apiece: in a picture 540 wide, (7, 7) starts at
      // byte (7 * 540 + 7) * 4 = 15148. Alpha, the fourth byte, is left out of the packed colour.
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) * 4;
      seen.insert(static_cast<std::uint32_t>(shot.rgba[i]) << 16 | static_cast<std::uint32_t>(shot.rgba[i + 1]) << 8 |
                  shot.rgba[i + 2]);
    }
  }
  return seen.size();
}

// The remaining fields follow from the arguments: an odd rank gives "fr" and an even one "de", the
// high score falls as the rank number grows (rank 4 gives 996), and an empty team leaves both the
// team's id and its name empty.
Json Player(const std::string& id, int rank, int level, const std::string& nick, const std::string& team) {
  return Json{{"userId", id},
              {"nickname", nick},
              {"countryCode", rank % 2 ? "fr" : "de"},
              {"teamId", team.empty() ? "" : "t-" + team},
              {"teamName", team},
              {"rank", rank},
              {"currentLevel", level},
              {"highScore", 1000 - rank}};
}

// The leaderboard page as the desktop window draws it, against the fake backend.
class LeaderboardWindowTest : public ::testing::Test {
 protected:
  // The backend has to be running, selected and filled before StartGame, because the game may ask
  // it from then on. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ORVANE_NEED_DISPLAY();
    ASSERT_TRUE(backend.Start());
    testing_support::UseBackend(backend);
    engine::Settings::Override("testing.sessionToken", testing_support::kToken);
    const char* names[] = {"Mira",  "Tobias", "Ines", "Kenji", "Sofia", "Luca",
                           "Amara", "Noah",   "Elif", "Jonas", "Priya"};
    // Levels fall by 17 per player: 300, 283, 266, 249 and so on. The own row's 250 therefore
    // lands between the third and the fourth. Players 0, 3, 6 and 9 have no team, so rows with and
    // without one are both drawn.
    Json players = Json::array();
    for (int i = 0; i < 11; ++i)
      players.push_back(Player("p" + std::to_string(i), i + 1, 300 - i * 17, names[i], i % 3 ? "Owls" : ""));
    // The player's own row (the player's id is empty in this edition), fourth by level.
    players.push_back(Player("", 4, 250, "", "Night Owls"));
    Json teams = Json::array();
    for (int i = 0; i < 8; ++i) {
      teams.push_back(Json{{"teamId", "t" + std::to_string(i)},
                           {"teamName", std::string("Team ") + names[i]},
                           {"teamDescription", ""},
                           {"countryCode", "fr"},
                           {"teamRank", i + 1},
                           {"badgeId", 3 + i * 7},
                           {"totalTeamScore", 90000 - i * 4100}});
    }
    // Names are taken from the end of the list, so f0 is Priya and f4 is Amara, with levels
    // falling from 40 to 16.
    Json friends = Json::array();
    for (int i = 0; i < 5; ++i) {
      friends.push_back(Json{{"userId", "f" + std::to_string(i)},
                             {"nickname", names[10 - i]},
                             {"countryCode", "it"},
                             {"teamId", ""},
                             {"teamName", ""},
                             {"currentLevel", 40 - i * 6},
                             {"highScore", 0}});
    }
    // The lambda holds the three arrays by reference, so it has to run before SetUp returns.
    backend.Rankings([&](testing_support::FakeRankingWorld& world) {
      world.SetWorldPlayers(players);
      world.SetWorldTeams(teams);
      world.SetFriends(testing_support::kToken, friends);
    });
    ASSERT_TRUE(w.Ok()) << w.Error();
    ASSERT_TRUE(w.StartGame());
    share = orvane_app::ShareScreen::Open();
    // A nickname of its own keeps the leaderboard page from asking the player for one over the
    // rows.
    ControllerManager::Instance()->UserController->SetNickname("Tester");
  }
  // Overrides are static and outlive the fixture; left in place, the session token would reach the
  // tests that follow in the same process.
  void TearDown() override { engine::Settings::ClearOverrides(); }

  LeaderboardMenuPageAB& Page() { return *engine::Engine::Instance().FindObjectOfType<LeaderboardMenuPageAB>(); }
  // Waits for two things, the end of the sync and the hiding of the preloader, since a picture
  // taken with either still pending could show the spinner in place of rows. Returns false when
  // the wait gives up, hence the ASSERT at the call.
  bool Settle() {
    return testing_support::StepUntilAnswered(w.World(), [this] {
      return !Page().IsSyncInProgress() && !Page().GetSceneReferences()._preloader->ActiveSelf();
    });
  }
  // The picture is kept before its colours are counted, so a failing check still leaves it behind
  // to look at.
  Screenshot ShootKept(const std::string& name) {
    w.World().StepSeconds(0.6);
    Screenshot shot = w.Shoot();
    shot.Keep(name);
    EXPECT_GT(Colours(shot), 8u) << name;
    return shot;
  }

  // Declared before the window, so it is constructed first and destroyed last: the game in the
  // window never outlives its backend.
  testing_support::FakeBackend backend{testing_support::kPepper, testing_support::kAdminKey};
  GameWindow w;
  orvane_app::ShareScreen* share = nullptr;
};

TEST_F(LeaderboardWindowTest, PlayersTeamsAndFriendsTabsAndTheInvitePopup) {
  engine::Engine::Instance().FindObjectOfType<MenuUI>()->SetCurrentMenuPage(MenuPages::LeaderboardMenu);
  ASSERT_TRUE(Settle());
  w.World().StepSeconds(1.0);
  ASSERT_TRUE(Page().GetSceneReferences()._tabsParent->ActiveInHierarchy());
  ShootKept("rankings-players");

  // The teams tab with the bubble of a tapped row.
  Page().OnLeaderboardTabButtonClicked(2);
  LeaderboardTeamPage& teams = *Page().GetSceneReferences()._leaderboardTeamPage;
  ASSERT_EQ(teams.RowCount(), 8u);
  w.World().StepSeconds(0.3);
  // A real click at the centre of the third row, so the hit test of the window is covered along
  // with the row's own handler.
  w.Click(engine::RectLayout::GetScreenCenter(teams.RowAt(2)->Rect()));
  w.World().StepSeconds(0.5);
  EXPECT_TRUE(teams.OperationsItem()->IsShown());
  ShootKept("rankings-teams");

  // The friends tab, two gifts waiting.
  ControllerManager::Instance()->UserController->SetReferralGifts({{"g1", "f1", "Priya"}, {"g3", "f3", "Elif"}});
  Page().OnLeaderboardTabButtonClicked(3);
  LeaderboardFriendPage& friends = *Page().GetSceneReferences()._leaderboardFriendPage;
  ASSERT_EQ(friends.RowCount(), 5u);
  ShootKept("rankings-friends");

  // A link as the attribution service answers one: the share sheet's strip shows the text.
  friends.OnGenerateInviteLinkSuccess("https://orvane.example/i/abc");
  ASSERT_TRUE(share->Strip()->ActiveInHierarchy());
  EXPECT_EQ(share->StripText()->GetText(),
            "Invite Friend: copied to the clipboard\nPlay Orvane With Me! https://orvane.example/i/abc");
  w.World().StepSeconds(0.2);
  Screenshot shared = w.Shoot();
  shared.Keep("rankings-share");
  // Together with the 0.2 seconds already stepped this goes past the strip's showing time, so it
  // must have hidden itself.
  w.World().StepSeconds(orvane_app::ShareScreen::kShownSeconds + 0.5);
  EXPECT_FALSE(share->Strip()->ActiveInHierarchy());

  // The invite popup.
  ControllerManager::Instance()->ReferralController->ShowInAppOfferPopupAutomatic();
  w.World().StepSeconds(0.8);
  ASSERT_TRUE(ControllerManager::Instance()->PopupController->IsPopupActive());
  ShootKept("rankings-invite");
}

TEST_F(LeaderboardWindowTest, TheMenuButtonsLeaderboardPopupWithTheWorldBoard) {
  auto* menu = engine::Engine::Instance().FindObjectOfType<MenuSceneController>();
  ASSERT_NE(menu, nullptr);
  engine::Button* button = menu->GetSceneReferences()._leaderboardButton.Get();
  ASSERT_NE(button, nullptr);
  w.Click(engine::RectLayout::GetScreenCenter(button->GetGameObject()->GetRectTransform()));
  auto* popups = ControllerManager::Instance()->PopupController.Get();
  // The popup may open some steps after the click. The cast gives null both for no popup and for
  // one of another type, so the wait goes on in either case.
  ASSERT_TRUE(w.World().StepUntil(
      [popups] { return dynamic_cast<LeaderboardPopup*>(popups->GetCurrentActivePopup()) != nullptr; }, 600));
  PanelLeaderboard* panel =
      popups->GetCurrentActivePopup()->GetGameObject()->GetComponentInChildren<PanelLeaderboard>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(testing_support::StepUntilAnswered(
      w.World(), [panel] { return !panel->Board().GetSceneReferences()._preloader->ActiveSelf(); }));
  // Eleven generated players and the player's own row.
  ASSERT_EQ(panel->Board().RowCount(), 12u);
  EXPECT_NE(panel->Board().Separator(), nullptr);
  ShootKept("leaderboard-popup");
}

}  // namespace
}  // namespace orvane
