// The leaderboard page through the shipped start-up, the menu's tab bar and the fake backend.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/LeaderboardTestSupport.h"
#include "platform/device/SimulatedInternetReachability.h"

namespace {

using namespace testing_support;

// Each test gets its own game. Boards are seeded by a separate call, so a test can script failures
// or gifts before the page is first opened.
class LeaderboardPage : public ::testing::Test {
 protected:
  // The boards differ in size so that a row count tells which one is drawn: 3 world players
  // against 2 from the country, and 4 world teams against 2. The id prefixes p, c, w and l do the
  // same for single rows.
  void SeedBoards(int worldPlayers = 3) {
    game.backend.Rankings([&](FakeRankingWorld& w) {
      w.SetWorldPlayers(
          Rows(worldPlayers, [](int i) { return PlayerRow("p" + std::to_string(i), i + 1, 50 - i, "t1", "Owls"); }));
      // Seeded under "unknown" because that is the country code a new player's request carries, as
      // the first test checks.
      w.SetCountryPlayers("unknown", Rows(2, [](int i) { return PlayerRow("c" + std::to_string(i), i + 1, 30 - i); }));
      w.SetWorldTeams(Rows(4, [](int i) { return TeamRow("w" + std::to_string(i), i + 1, 9000 - i); }));
      w.SetCountryTeams("unknown", Rows(2, [](int i) { return TeamRow("l" + std::to_string(i), i + 1, 500 - i); }));
    });
  }
  LeaderboardGame game;
};

TEST_F(LeaderboardPage, TheUploadGoesFirstThenOneRequestFillsThePlayersTab) {
  SeedBoards();
  ASSERT_TRUE(game.OpenLeaderboard());
  const auto exchanges = game.backend.Exchanges();
  int upload = -1;
  int boards = -1;
  for (int i = 0; i < static_cast<int>(exchanges.size()); ++i) {
    // Keeps the last upload but the first board request, so the comparison below proves that every
    // upload went out before any boards were asked for.
    if (exchanges[i].request.path == kUploadPath) upload = i;
    if (exchanges[i].request.path == kLeaderboardsPath && boards < 0) boards = i;
  }
  // Makes sure an upload was found at all. A missing board request fails on the next line instead,
  // since its index stays -1 and no upload index is below that.
  ASSERT_GE(upload, 0);
  EXPECT_LT(upload, boards);
  EXPECT_EQ(game.Requests(), 1u);
  // A new player has no country set, so the request carries this code and the country title
  // further down reads "Unknown".
  EXPECT_EQ(game.backend.LastBody(kLeaderboardsPath)["countryCode"], "unknown");
  EXPECT_EQ(game.backend.LastBody(kLeaderboardsPath)["teamId"], "");
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._tabsParent));
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._warningPanel));
  EXPECT_EQ(game.Page().CurrentLeaderboardTab, LeaderboardTabs::Tab1);
  EXPECT_EQ(game.Players().RowCount(), 3u);
  EXPECT_EQ(game.Parts()._worldTitleText->GetText(), "World");
  EXPECT_EQ(game.Parts()._countryTitleText->GetText(), "Unknown");

  // Shown again while fresh: nothing is fetched.
  game.LeaveLeaderboard();
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_EQ(game.Requests(), 1u);
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._tabsParent));
}

TEST_F(LeaderboardPage, AFailedUploadShowsTheWarningWithoutTabsAndTheNextShowTriesAgain) {
  SeedBoards();
  // Scripts a single answer, so the first upload fails and the one made by the second show goes
  // through.
  game.backend.ScriptNext(kUploadPath, BackendScript{.code = 500});
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._warningPanel));
  EXPECT_EQ(game.Parts()._warningText->GetText(), "Server Error!\nTry Again Later");
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._tabsParent));
  // Boards are requested from the success step of the upload, so a failed upload must leave this
  // count at zero.
  EXPECT_EQ(game.Requests(), 0u);
  // Remembered and compared later instead of being checked against a fixed number, so the test
  // does not depend on how many uploads start-up makes.
  const std::size_t uploads = game.backend.RequestCount(kUploadPath);

  game.LeaveLeaderboard();
  game.world.StepSeconds(2.0);  // past the upload lock-out of a failure
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_GT(game.backend.RequestCount(kUploadPath), uploads);
  EXPECT_EQ(game.Requests(), 1u);
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._tabsParent));
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._warningPanel));
}

TEST_F(LeaderboardPage, AFailedRequestShowsTheWarningAndKeepsTheTabsHidden) {
  SeedBoards();
  // Here the upload succeeds and the board answer is the one refused, so the warning comes from
  // TakeAnswer and not from OnSyncFail.
  game.backend.ScriptNext(kLeaderboardsPath, BackendScript{.fault = BackendFault::WrongHash});
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._warningPanel));
  // The tabs are switched on by an accepted answer, so after a refused first one they have never
  // been shown.
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._tabsParent));
}

TEST_F(LeaderboardPage, OfflineTheNoConnectionStateIsAllThatShows) {
  SeedBoards();
  auto* reachability = platform::SimulatedInternetReachability::Current();
  ASSERT_NE(reachability, nullptr);
  reachability->SetInternetReachability(platform::NetworkReachability::NotReachable);
  // Called by hand so that the page takes up the offline state now, without waiting for a
  // connectivity event. ShowPage then returns at its first test, which is why no request is
  // counted below.
  game.Page().ArrangeAppropriateUI();
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_EQ(game.Page().CurrentLeaderboardMenuState, LeaderboardMenuStates::NoInternet);
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._noConnectionState));
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._activeStateParent));
  EXPECT_EQ(game.Requests(), 0u);
  // The warning's text follows reachability too.
  game.Page().SetWarningStatus(true);
  EXPECT_EQ(game.Parts()._warningText->GetText(), "No Connection");
  // The simulator is reached through a static accessor, so it is set back to reachable to keep
  // anything after this test body from running offline.
  reachability->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(LeaderboardPage, TwoWaitingGiftsOpenTheFriendsTab) {
  SeedBoards();
  // Set before the page opens, because the choice of tab is made from the waiting gifts when the
  // board answer arrives.
  game.user->SetReferralGifts({{"g1", "f1", "A"}, {"g2", "f2", "B"}});
  game.backend.Rankings([&](FakeRankingWorld& w) {
    // Three friends against two gifts: the row count of 3 below shows that the rows come from the
    // friends board and not from the gift list.
    w.SetFriends(kToken, Rows(3, [](int i) { return FriendRow("f" + std::to_string(i), 9 - i); }));
  });
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_EQ(game.Page().CurrentLeaderboardTab, LeaderboardTabs::Tab3);
  EXPECT_EQ(game.Page().CurrentLeaderboardPage, LeaderboardPages::LeaderboardFriend);
  // The friends tab has a single board, so the switch between world and country is hidden with it.
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._titlesParent));
  EXPECT_EQ(game.Friends().RowCount(), 3u);
}

TEST_F(LeaderboardPage, AJoinMakesTheBoardsStaleAndTheNextShowRefreshesSilently) {
  SeedBoards();
  ASSERT_TRUE(game.OpenLeaderboard());
  game.LeaveLeaderboard();
  // Raises the event directly in place of a real join, which keeps the test to what the page does
  // with it.
  game.registry->GuildController->OnGuildJoin.Invoke();
  EXPECT_TRUE(game.Page().ShouldUpdateLeaderboards());
  // Taps the tab without waiting for the page, so the preloader can be seen while the refresh is
  // still under way.
  game.TapPath(kLeaderboardTabPath);
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._preloader));
  ASSERT_TRUE(game.WaitForPage());
  // One request from the first show and one from the refresh.
  EXPECT_EQ(game.Requests(), 2u);
  EXPECT_FALSE(game.Page().ShouldUpdateLeaderboards());
  // The silent refresh redraws the players tab in place.
  EXPECT_EQ(game.Page().CurrentLeaderboardTab, LeaderboardTabs::Tab1);
  EXPECT_EQ(game.Players().RowCount(), 3u);

  // The other three events mark the boards stale the same way.
  for (engine::Event<>* event :
       {&game.registry->GuildController->OnGuildLeave, &game.registry->GuildController->OnGuildUpdate,
        &game.registry->ReferralController->OnReferralFriendAdded}) {
    // Confirms that the refresh of the previous round cleared the flag; otherwise the next check
    // would pass without the event having done anything.
    ASSERT_FALSE(game.Page().ShouldUpdateLeaderboards());
    event->Invoke();
    EXPECT_TRUE(game.Page().ShouldUpdateLeaderboards());
    game.LeaveLeaderboard();
    ASSERT_TRUE(game.OpenLeaderboard());
  }
  // The two requests so far plus one for each of the three events.
  EXPECT_EQ(game.Requests(), 5u);
}

TEST_F(LeaderboardPage, TheCountryTitleRebuildsTheTeamRowsFromTheLocalBoardWithoutARequest) {
  SeedBoards();
  ASSERT_TRUE(game.OpenLeaderboard());
  game.SettlePager();
  game.TapPath(std::string(kLeaderboardPagePath) + "/ActiveState/Tabs/Tab2/UnselectButton");
  ASSERT_EQ(game.Page().CurrentLeaderboardTab, LeaderboardTabs::Tab2);
  // Four rows identify the world team board; the switch to the country title must bring this down
  // to two, led by "l0".
  EXPECT_EQ(game.Teams().RowCount(), 4u);
  EXPECT_EQ(game.Parts()._worldTitleBackground->GetColor(), engine::Color::FromBytes(78, 168, 168));
  game.TapPath(std::string(kLeaderboardPagePath) + "/ActiveState/Tabs/Titles/CountryButton");
  EXPECT_EQ(game.Page().CurrentRankingTitle, RankingTitles::local);
  ASSERT_EQ(game.Teams().RowCount(), 2u);
  EXPECT_EQ(game.Teams().RowAt(0)->TeamId, "l0");
  EXPECT_EQ(game.Parts()._worldTitleBackground->GetColor(), engine::Color::FromBytes(81, 81, 81));
  EXPECT_EQ(game.Parts()._countryTitleBackground->GetColor(), engine::Color::FromBytes(78, 168, 168));
  // The current title again redraws nothing.
  LeaderboardTeamItem* first = game.Teams().RowAt(0);
  // The row pointer was taken before this call. Finding the same object afterwards shows that the
  // repeated title returned before any redraw.
  game.Page().OnRankingTitleButtonClicked(static_cast<int>(RankingTitles::local));
  EXPECT_EQ(game.Teams().RowAt(0), first);
  // Covers the whole test: changing the tab and the title works on boards already held, so the
  // first request stays the only one.
  EXPECT_EQ(game.Requests(), 1u);
  // The tab buttons play their press.
  EXPECT_TRUE(game.Parts()._tabAnimators[1]->GetCurrentAnimatorStateInfo().IsName("Pressed"));
}

TEST_F(LeaderboardPage, TheCountryChangeAfterAnUploadRetitlesAndFetchesAgain) {
  SeedBoards();
  ASSERT_TRUE(game.OpenLeaderboard());
  // The name is set before the code because the page reacts to the code change and reads the
  // country name at that moment.
  game.user->SetCountry("united kingdom");
  game.user->SetCountryCode("gb");
  // The new request runs asynchronously, so the game is stepped until it has been counted.
  ASSERT_TRUE(game.StepUntil([&] { return game.Requests() == 2u; }));
  EXPECT_EQ(game.Parts()._countryTitleText->GetText(), "United Kingdom");
  EXPECT_EQ(game.backend.LastBody(kLeaderboardsPath)["countryCode"], "gb");
}

TEST_F(LeaderboardPage, TheNicknamePromptComesOncePerRunOnTheSnap) {
  SeedBoards();
  game.user->SetNickname("Player12345");
  // Guards the setup: with a nickname that counts as changed the page would not prompt, and the
  // checks below would test nothing.
  ASSERT_FALSE(game.user->IsNicknameChanged());
  ASSERT_TRUE(game.OpenLeaderboard());
  game.SettlePager();
  // The flag is spent by the prompt, which is what keeps the second visit quiet.
  EXPECT_FALSE(game.registry->SessionDataController->ShouldLeaderboardNicknamePopupShow);
  EXPECT_TRUE(game.HasSupportLine("ShowNicknamePopup"));
  // Emptied so that the last check sees lines from the second visit and not the one already found.
  game.supportLines.clear();
  game.LeaveLeaderboard();
  game.world.StepSeconds(1.0);
  game.TapPath(kLeaderboardTabPath);
  // The prompt hangs on the pager's snap event, so the pager has to come to rest before its
  // absence means anything.
  game.SettlePager();
  EXPECT_FALSE(game.HasSupportLine("ShowNicknamePopup"));
}

// ---- Badges ---------------------------------------------------------------------------------

TEST_F(LeaderboardPage, BadgesNeedASecondRunOrAShownMenu) {
  SessionDataController& session = *game.registry->SessionDataController;
  game.user->SetReferralGifts({{"g1", "f1", "A"}});
  // A session count of 1 fails one half of the badge condition and the zero below fails the other.
  // Gifts are already waiting, so the missing badge can be put down to that condition alone.
  ASSERT_EQ(game.user->GetSessionCount(), 1);
  session.MainMenuShowAmount = 0;
  game.Page().ArrangeAppropriateUI();
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._unselectLeaderboardWarningParent));
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._leaderboardRankUp.Get()));
  // Changes one half while the session count stays at 1, which shows that either half is enough.
  session.MainMenuShowAmount = 1;
  game.Page().ArrangeAppropriateUI();
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._unselectLeaderboardWarningParent));
}

TEST_F(LeaderboardPage, TheGiftBadgeFollowsAnUploadAndTheRankUpBadgeARaisedTotal) {
  SeedBoards();
  ASSERT_TRUE(game.OpenLeaderboard());
  // Opening the page stored the current total as seen, so leaving it again must not bring up the
  // rank-up badge.
  EXPECT_EQ(game.user->GetLeaderboardPreviousTotalScore(), game.user->GetUserTotalScore());
  game.LeaveLeaderboard();
  EXPECT_FALSE(game.Page().IsRankUpBadgeApplicable());

  // A won level raises the total: the page's next start shows the rank-up badge.
  game.user->SetUserLevel(game.user->GetUserLevel() + 1);
  EXPECT_TRUE(game.Page().IsRankUpBadgeApplicable());
  // Stands in for the page's next start. The pager is on another page, so the badges are
  // considered instead of ShowPage.
  game.Page().ArrangeAppropriateUI();
  engine::RectTransform* rankUp = game.Parts()._leaderboardRankUp.Get();
  EXPECT_TRUE(LeaderboardGame::Active(rankUp));
  // Read before time moves on, since the bob changes this position with every step.
  const float restY = rankUp->GetAnchoredPosition().y;
  // Half of the 0.6 second rise, so the badge is about 2.5 of its 5 units up. After a full 1.2
  // second round it would be back at rest and the comparison would fail.
  game.world.StepSeconds(0.3);
  EXPECT_GT(rankUp->GetAnchoredPosition().y, restY);

  // Gifts arrive; after the next upload the gift badge replaces it.
  game.user->SetReferralGifts({{"g1", "f1", "A"}});
  // Setting gifts does not touch the badge by itself; the success event of an upload leads to
  // ArrangeNotificationUI, which swaps the two badges.
  game.sync->SyncNow();
  ASSERT_TRUE(game.StepUntil([&] { return LeaderboardGame::Active(game.Parts()._unselectLeaderboardWarningParent); }));
  // Longer than the 0.25 second shrink, at whose end the rank-up object is switched off.
  game.world.StepSeconds(0.5);
  EXPECT_FALSE(LeaderboardGame::Active(rankUp));

  // Showing the page takes both away.
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._unselectLeaderboardWarningParent));
}

}  // namespace

namespace {

// ---- Bad answers ----------------------------------------------------------------------------

TEST(LeaderboardBadInput, WrongTypesGiveTheWarningMarkupIsShownAsGivenAndAHugeBoardIsListedWhole) {
  // Builds its own game without seeded boards, because this test supplies both the malformed
  // answer and the large board itself.
  LeaderboardGame game;
  // A member of the wrong type: the whole answer is refused with a log line, the warning shows.
  game.backend.ScriptNext(
      kLeaderboardsPath,
      BackendScript{.members =
                        engine::Json{{"leaderboards", engine::Json::array({engine::Json{{"leaderboardType", 5}}})}}});
  ASSERT_TRUE(game.OpenLeaderboard());
  EXPECT_TRUE(LeaderboardGame::Active(game.Parts()._warningPanel));
  EXPECT_FALSE(LeaderboardGame::Active(game.Parts()._tabsParent));
  EXPECT_TRUE(game.world.HasLog("leaderboardType"));

  // Markup in a nickname is text; ten thousand rows are all listed.
  engine::Json rows = Rows(10000, [](int i) { return PlayerRow("p" + std::to_string(i), i + 1, 20000 - i); });
  // Changed after the rows are built, so one nickname out of ten thousand carries markup and the
  // rest stay ordinary.
  rows[0]["nickname"] = "<color=red><b>Boss</b></color>";
  game.backend.Rankings([&](FakeRankingWorld& w) { w.SetWorldPlayers(rows); });
  game.registry->GuildController->OnGuildUpdate.Invoke();
  game.LeaveLeaderboard();
  // The upload had already succeeded before the refused answer, so this show goes straight to a
  // board request. The players page is still the current one from Start and is filled by
  // UpdatePage.
  ASSERT_TRUE(game.OpenLeaderboard());
  ASSERT_EQ(game.Players().RowCount(), 10000u);
  EXPECT_EQ(game.Players().RowAt(0)->GetSceneReferences()._nicknameText->GetText(), "<color=red><b>Boss</b></color>");
  // Index 9999 holds rank 10000, since ranks start at 1. Checking the last row as well as the
  // count shows that the order holds to the end of the list.
  EXPECT_EQ(game.Players().RowAt(9999)->Rank, 10000);
}

}  // namespace
