// The leaderboard popup of the menu's button, its panel and rows, and the older one-board page,
// through the shipped start-up, the menu and the fake backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuilder.h"
#include "game/menu/NicknamePopup.h"
#include "game/profile/CountryFlagController.h"
#include "game/rankings/FriendListItem.h"
#include "game/rankings/LeaderboardItem.h"
#include "game/rankings/LeaderboardMenuPage.h"
#include "game/rankings/LeaderboardPopup.h"
#include "game/rankings/LeaderboardTestSupport.h"
#include "game/rankings/PanelLeaderboard.h"
#include "game/rankings/RankingsContent.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/PopupTestSupport.h"

namespace {

using namespace testing_support;

// The player's own row as the backend sends it (the player's id is empty in this edition).
engine::Json OwnRow(int rank, int level) { return PlayerRow("", rank, level, "", "", "fr"); }

// Base fixture that goes from the menu button to the popup, its panel and a settled board.
// GoogleTest builds a new fixture for each test, so request counts and support lines start afresh.
class LeaderboardPopupTest : public ::testing::Test {
 protected:
  // The argument decides whether the player starts with a chosen nickname; with false the nickname
  // popup comes before the leaderboard.
  explicit LeaderboardPopupTest(bool chosenNickname = true) : game(true, chosenNickname) {}

  // By default the world board holds p0 to p2 with ranks 1 to 3 and levels 90, 89 and 88, then the
  // player's own row with rank 4 and level 5. The country board has two rows, so row counts of 4
  // and 2 tell which board is drawn.
  void SeedBoards(int worldRows = 3, const std::string& country = "unknown") {
    game.backend.Rankings([&](FakeRankingWorld& w) {
      engine::Json world = Rows(worldRows, [](int i) { return PlayerRow("p" + std::to_string(i), i + 1, 90 - i); });
      // With zero world rows the own row is left out too, so the board is really empty.
      if (worldRows > 0) world.push_back(OwnRow(worldRows + 1, 5));
      w.SetWorldPlayers(world);
      w.SetCountryPlayers(country, Rows(2, [](int i) { return PlayerRow("c" + std::to_string(i), i + 1, 30 - i); }));
    });
  }
  void ClickLeaderboardButton() { game.Tap(game.Menu().GetSceneReferences()._leaderboardButton.Get()); }
  // Tests check the result for null before using it, as the popup may not come up.
  LeaderboardPopup* OpenPopup() {
    ClickLeaderboardButton();
    return StepUntilPopupShown<LeaderboardPopup>(game.world);
  }
  // Accepts a null popup and passes the null on, so the caller needs one check on the panel.
  static PanelLeaderboard* Panel(LeaderboardPopup* popup) {
    return popup != nullptr ? popup->GetGameObject()->GetComponentInChildren<PanelLeaderboard>() : nullptr;
  }
  // Steps until the panel's preloader is gone (the board drawn or the warning up).
  bool Settle(PanelLeaderboard* panel) {
    // The panel must not be null here, because the condition reads its board on each check. The
    // result tells whether the preloader went away in time.
    return game.StepUntil([panel] { return !LeaderboardGame::Active(panel->Board().GetSceneReferences()._preloader); });
  }
  // The ASSERT macros need a void function, and a failure in them leaves this helper alone: the
  // calling test runs on.
  void Close(LeaderboardPopup* popup) {
    ASSERT_TRUE(TapNamed(game.world, popup->GetGameObject(), "CloseButton"));
    ASSERT_TRUE(game.world.StepUntil([] { return ActivePopup<LeaderboardPopup>() == nullptr; }, 120));
    game.world.Step(3);
  }

  LeaderboardGame game;
};

// Same fixture, but the player still has the default nickname.
class LeaderboardPopupWithDefaultNickname : public LeaderboardPopupTest {
 protected:
  LeaderboardPopupWithDefaultNickname() : LeaderboardPopupTest(false) {}
};

// ---- The menu's button --------------------------------------------------------------------------

TEST_F(LeaderboardPopupWithDefaultNickname, TheNicknameComesFirstOncePerRunAndTwoQuickClicksOpenOnePopup) {
  SeedBoards();
  ClickLeaderboardButton();
  // No frame passes between the two clicks, so the second arrives before any popup could be up.
  ClickLeaderboardButton();
  NicknamePopup* nickname = StepUntilPopupShown<NicknamePopup>(game.world);
  ASSERT_NE(nickname, nullptr);
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 1);
  // The leaderboard must not be asked for while the nickname popup is still open.
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 0);
  ASSERT_TRUE(TapNamed(game.world, nickname->GetGameObject(), "CloseButton"));
  LeaderboardPopup* popup = StepUntilPopupShown<LeaderboardPopup>(game.world);
  ASSERT_NE(popup, nullptr) << "the leaderboard follows the nickname popup";
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 1);
  // Twenty more frames give a wrongly queued second popup the time to show up in the count.
  game.world.Step(20);
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 1) << "the second click opened nothing more";
  Close(popup);
  EXPECT_FALSE(game.Menu().IsLeaderboardPopupShowing());

  // Once per run: the next click opens the board at once; two quick ones open one popup.
  ClickLeaderboardButton();
  ClickLeaderboardButton();
  ASSERT_NE(StepUntilPopupShown<LeaderboardPopup>(game.world), nullptr);
  game.world.Step(20);
  // The counts run over the whole test: the nickname stays at 1 and the leaderboard goes from 1 to
  // 2, where a doubled click would make it 3.
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 1);
  EXPECT_EQ(game.SupportLinesContaining("ShowLeaderboardPopup"), 2);
}

TEST_F(LeaderboardPopupTest, OpeningStoresTheTotalScoreAndThePanelShowsTheWorldBoardAfterItsUpload) {
  // The country board is seeded under "de" because the profile's country is set to the same code
  // below.
  SeedBoards(3, "de");
  game.user->SetUserLevel(12);
  game.user->SetUserHighScore(350);
  // A value far from the expected total, so the check after opening can tell that a new one was
  // stored.
  game.user->SetLeaderboardPreviousTotalScore(7);
  game.user->SetCountryCode("de");
  LeaderboardPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // Level 12 and high score 350 give 120350, that is 12 * 10000 + 350.
  EXPECT_EQ(game.user->GetLeaderboardPreviousTotalScore(), 120350);
  PanelLeaderboard* panel = Panel(popup);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Settle(panel));
  const auto& parts = panel->Board().GetSceneReferences();

  // The upload first, then one board request.
  const auto exchanges = game.backend.Exchanges();
  int upload = -1;
  int boards = -1;
  // Keeps the last upload and the first board request, so upload < boards means that no upload
  // came after the boards were asked for. If no board request was made, boards stays -1 and the
  // comparison fails as well.
  for (int i = 0; i < static_cast<int>(exchanges.size()); ++i) {
    if (exchanges[i].request.path == kUploadPath) upload = i;
    if (exchanges[i].request.path == kLeaderboardsPath && boards < 0) boards = i;
  }
  ASSERT_GE(upload, 0);
  EXPECT_LT(upload, boards);
  EXPECT_EQ(game.Requests(), 1u);
  EXPECT_FALSE(LeaderboardGame::Active(parts._warning));
  EXPECT_TRUE(LeaderboardGame::Active(parts._rankingScrollView.Get()));
  EXPECT_EQ(parts._localFlagImage->GetSprite(), game.registry->CountryFlagController->GetCountryFlag("de"));
  EXPECT_EQ(panel->Board().CurrentRankingTitle(), RankingTitles::global);
  EXPECT_EQ(parts._globalButtonImage->GetColor(), parts._selectedColor);
  EXPECT_EQ(parts._localButtonImage->GetColor(), parts._unSelectedColor);

  // Three seeded players plus the own row, which comes last at index 3.
  ASSERT_EQ(panel->Board().RowCount(), 4u);
  const LeaderboardItem* first = panel->Board().RowAt(0);
  EXPECT_EQ(first->GetSceneReferences()._rankText->GetText(), "1.");
  EXPECT_EQ(first->GetSceneReferences()._nicknameText->GetText(), "Nick p0");
  EXPECT_EQ(first->GetSceneReferences()._currentLevelText->GetText(), "90");
  EXPECT_FALSE(first->IsMe);
  EXPECT_FALSE(first->GetSceneReferences()._highlightImage->GetGameObject()->ActiveSelf());
  EXPECT_EQ(first->GetSceneReferences()._flagImage->GetSprite(),
            game.registry->CountryFlagController->GetCountryFlag("fr"));
  const LeaderboardItem* own = panel->Board().RowAt(3);
  EXPECT_TRUE(own->IsMe);
  EXPECT_EQ(own->GetSceneReferences()._nicknameText->GetText(), "Tester") << "the own row carries the local name";
  EXPECT_TRUE(own->GetSceneReferences()._highlightImage->GetGameObject()->ActiveSelf());
  // The own row was seeded with "fr" while the profile says "de", so the match with the local flag
  // shows that the profile's country wins.
  EXPECT_EQ(own->GetSceneReferences()._flagImage->GetSprite(), parts._localFlagImage->GetSprite());

  // The country tab draws the country board from the same answer; the world tab comes back.
  ASSERT_TRUE(TapNamed(game.world, popup->GetGameObject(), "LocalButton"));
  // The title changes with the tap itself; the rows are checked two frames later.
  EXPECT_EQ(panel->Board().CurrentRankingTitle(), RankingTitles::local);
  EXPECT_EQ(parts._localButtonImage->GetColor(), parts._selectedColor);
  game.world.Step(2);
  EXPECT_EQ(panel->Board().RowCount(), 2u);
  ASSERT_TRUE(TapNamed(game.world, popup->GetGameObject(), "GlobalButton"));
  game.world.Step(2);
  EXPECT_EQ(panel->Board().RowCount(), 4u);
  // Still one request after both tab changes, so the tabs drew from the answer already held.
  EXPECT_EQ(game.Requests(), 1u);

  // The close button runs the menu's callback: the button is accepted again.
  EXPECT_TRUE(game.Menu().IsLeaderboardPopupShowing());
  Close(popup);
  EXPECT_FALSE(game.Menu().IsLeaderboardPopupShowing());
}

TEST_F(LeaderboardPopupTest, AFailedUploadOrRequestShowsTheWarningWithoutTheList) {
  // One way to fail: the backend path to disturb, how it answers, whether the device is offline,
  // and the warning text expected.
  struct Case {
    const char* name;
    const char* path;
    BackendScript script;
    bool offline;
    const char* text;
  };
  const Case cases[] = {
      {"upload refused", kUploadPath, BackendScript{.code = 500}, false, PanelLeaderboard::kServerErrorText},
      {"request with a wrong hash", kLeaderboardsPath, BackendScript{.fault = BackendFault::WrongHash}, false,
       PanelLeaderboard::kServerErrorText},
      {"refused while offline", kUploadPath, BackendScript{.code = 500}, true, PanelLeaderboard::kNoConnectionText},
  };
  SeedBoards();
  auto* reachability = platform::SimulatedInternetReachability::Current();
  ASSERT_NE(reachability, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.world.StepSeconds(2.0);  // past the upload lock-out of an earlier failure
    // Changed data, so the popup's panel uploads rather than take the profile as synced.
    game.user->AddGold(1);
    // The disturbance has to be scripted before the popup opens, because opening it starts the
    // upload.
    if (c.script.code || c.script.fault != BackendFault::None) game.backend.ScriptNext(c.path, c.script);
    // The first and third cases get the same 500 answer; being offline is what turns the server
    // error text into the no-connection text.
    if (c.offline) reachability->SetInternetReachability(platform::NetworkReachability::NotReachable);
    LeaderboardPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    PanelLeaderboard* panel = Panel(popup);
    ASSERT_TRUE(Settle(panel));
    game.world.Step(2);
    const auto& parts = panel->Board().GetSceneReferences();
    ASSERT_TRUE(LeaderboardGame::Active(parts._warning));
    EXPECT_EQ(parts._warning->GetComponentInChildren<engine::Text>(true)->GetText(), c.text);
    EXPECT_FALSE(LeaderboardGame::Active(parts._rankingScrollView.Get()));
    EXPECT_EQ(panel->Board().RowCount(), 0u);
    // The connection is restored in each round, so an offline case cannot affect one that follows
    // it.
    reachability->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    Close(popup);
  }
}

TEST_F(LeaderboardPopupTest, TheSeparatorStandsBetweenThe10thAndThe11thRowOnlyPastTen) {
  struct Case {
    int rows;
    bool separator;
  };
  // 11 is the smallest count with a separator and 10 the largest without; 25 and 0 cover a long
  // list and an empty one.
  for (const Case c : {Case{25, true}, Case{11, true}, Case{10, false}, Case{0, false}}) {
    SCOPED_TRACE(c.rows);
    // The board is replaced before each opening, and no own row is added, so the row count equals
    // the case's number.
    game.backend.Rankings([&](FakeRankingWorld& w) {
      w.SetWorldPlayers(Rows(c.rows, [](int i) { return PlayerRow("p" + std::to_string(i), i + 1, 900 - i); }));
    });
    LeaderboardPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    PanelLeaderboard* panel = Panel(popup);
    ASSERT_TRUE(Settle(panel));
    ASSERT_EQ(panel->Board().RowCount(), static_cast<std::size_t>(c.rows));
    engine::GameObject* separator = panel->Board().Separator();
    EXPECT_EQ(separator != nullptr, c.separator);
    if (separator != nullptr) {
      // Rows count from 0, so the tenth is RowAt(9) and the eleventh RowAt(10). With the separator
      // at sibling index 10 they have to stand at 9 and 11.
      const int at = separator->GetTransform()->GetSiblingIndex();
      EXPECT_EQ(panel->Board().RowAt(9)->GetTransform()->GetSiblingIndex(), at - 1);
      EXPECT_EQ(panel->Board().RowAt(10)->GetTransform()->GetSiblingIndex(), at + 1);
      EXPECT_EQ(panel->Board().RowAt(10)->GetSceneReferences()._rankText->GetText(), "11.");
    }
    Close(popup);
  }
}

TEST_F(LeaderboardPopupTest, TheHighScoreShowsFromLevelTenMillionUp) {
  game.backend.Rankings([&](FakeRankingWorld& w) {
    engine::Json rows = engine::Json::array();
    // The levels lie on both sides of the limit: 10,000,000 itself still shows the high score and
    // 9,999,999 does not. Id and rank are the same in each row, so the level alone makes the
    // difference.
    for (int level : {10'000'001, 10'000'000, 9'999'999, 1}) rows.push_back(PlayerRow("p", 1, level));
    w.SetWorldPlayers(rows);
  });
  LeaderboardPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  PanelLeaderboard* panel = Panel(popup);
  ASSERT_TRUE(Settle(panel));
  ASSERT_EQ(panel->Board().RowCount(), 4u);
  const bool expected[] = {true, true, false, false};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& row = panel->Board().RowAt(i)->GetSceneReferences();
    EXPECT_EQ(row._highScoreParent->ActiveSelf(), expected[i]);
    // The text is filled in even where its parent is hidden.
    EXPECT_EQ(row._highScoreText->GetText(), "100");
  }
}

// ---- The older page -----------------------------------------------------------------------------

class OlderLeaderboardPage : public LeaderboardPopupTest {
 protected:
  // Passes the nickname choice on, so the fixture below can start with the default name.
  explicit OlderLeaderboardPage(bool chosenNickname = true) : LeaderboardPopupTest(chosenNickname) {}

  // The older page built into the menu beside the pager (in no pager), with its badge holder.
  LeaderboardMenuPage* Build() {
    // Build returns a value, so a fatal ASSERT cannot be used in it; the tests check the page they
    // get back.
    engine::GameObject* safeArea = engine::GameObject::Find("MenuCanvas/SafeArea");
    EXPECT_NE(safeArea, nullptr);
    engine::RectTransform* rect = UiBuilder::Stretched("OlderLeaderboardPage", safeArea->GetTransform());
    badgeHolder = UiBuilder::Rect("BadgeHolder", safeArea->GetTransform(), {0.5f, 0.0f}, {0, 100}, {150, 150});
    BaseMenuPage::SceneReferences page;
    page._menuPage = MenuPages::LeaderboardMenu;
    page._menuUI = &game.Pager();
    // The page gets the real pager although it is not one of its pages, so the tests can drive it
    // by invoking the pager's events.
    page._rectTransform = rect;
    LeaderboardMenuPage* built = BuildOlderLeaderboardMenuPage(rect, page, badgeHolder);
    game.world.Step(2);
    return built;
  }
  // The badge is the holder's first child and exists after Build has run; before that badgeHolder
  // is null.
  engine::RectTransform* Badge() const { return badgeHolder->GetChild(0)->GetGameObject()->GetRectTransform(); }
  // Hides the base fixture's Settle and, unlike it, steps no frames: it just looks at the
  // preloader, so it has to be polled inside StepUntil.
  static bool Settle(LeaderboardMenuPage* page) {
    return !LeaderboardGame::Active(page->Board().GetSceneReferences()._preloader);
  }

  engine::RectTransform* badgeHolder = nullptr;
};

// The older page for a player who has not chosen a nickname.
class OlderLeaderboardPageWithDefaultNickname : public OlderLeaderboardPage {
 protected:
  OlderLeaderboardPageWithDefaultNickname() : OlderLeaderboardPage(false) {}
};

TEST_F(OlderLeaderboardPage, TheListEndsAboveTheBottomAndTheRankUpBadgeBobsUntilTheShow) {
  SeedBoards();
  game.user->SetUserLevel(12);
  game.user->SetUserHighScore(350);
  // A previous total of 1 lies below the current 120350, which is what makes the rank-up badge
  // appear.
  game.user->SetLeaderboardPreviousTotalScore(1);
  ASSERT_GE(game.registry->SessionDataController->MainMenuShowAmount, 1) << "the menu was shown";
  LeaderboardMenuPage* page = Build();
  ASSERT_NE(page, nullptr);
  engine::RectTransform* list =
      page->Board().GetSceneReferences()._rankingScrollView->GetGameObject()->GetRectTransform();
  // The lower edge is the anchored y minus the part of the height below the pivot. For example, y
  // 456 with height 800 and pivot 0.5 gives 56.
  EXPECT_FLOAT_EQ(list->GetAnchoredPosition().y - list->GetSizeDelta().y * list->GetPivot().y, 56.0f);

  engine::RectTransform* badge = Badge();
  ASSERT_TRUE(badge->GetGameObject()->ActiveSelf());
  const float y = badge->GetAnchoredPosition().y;
  game.world.StepSeconds(0.3);
  // The badge is about 2.5 up after 0.3 s and about 2.0 after 0.9 s; moving one way at the same
  // speed it would be at 7.5 by then.
  EXPECT_NEAR(badge->GetAnchoredPosition().y, y + 2.5f, 0.3f);
  game.world.StepSeconds(0.6);
  EXPECT_NEAR(badge->GetAnchoredPosition().y, y + 2.0f, 0.3f) << "back and forth";

  // The show stores the total and shrinks the badge away in 0.25 s, paused game or not.
  game.world.SetTimeScale(0.0f);
  page->ShowPage();
  EXPECT_EQ(game.user->GetLeaderboardPreviousTotalScore(), 120350);
  EXPECT_FALSE(page->IsRankUpApplicable());
  // 0.3 s covers the 0.25 s shrink. The time scale is zero here, so an animation on scaled time
  // would not have moved and the badge would still be active.
  game.world.StepSeconds(0.3);
  EXPECT_FALSE(badge->GetGameObject()->ActiveSelf());
  game.world.SetTimeScale(1.0f);
}

TEST_F(OlderLeaderboardPage, AShowUploadsDrawsTheWorldBoardOnceAndTheOwnRowFollowsTheNickname) {
  SeedBoards();
  // With the previous total equal to the current one there is no rise to announce, so the badge
  // must stay hidden.
  game.user->SetLeaderboardPreviousTotalScore(LeaderboardTotalScore(*game.user));
  LeaderboardMenuPage* page = Build();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Badge()->GetGameObject()->ActiveSelf()) << "nothing changed since the player last looked";
  game.user->AddGold(1);  // something to upload
  page->ShowPage();
  // Checked before any frame passes: ShowPage itself starts the upload.
  EXPECT_TRUE(page->IsSyncInProgress());
  // Both conditions are needed, since the boards are requested after the upload and the preloader
  // stays up until they are drawn.
  ASSERT_TRUE(game.StepUntil([page] { return page->IsSyncCompleted() && Settle(page); }));
  EXPECT_EQ(game.Requests(), 1u);
  ASSERT_EQ(page->Board().RowCount(), 4u);
  ASSERT_NE(page->UserLeaderboardItem(), nullptr);
  EXPECT_EQ(page->UserLeaderboardItem(), page->Board().RowAt(3));
  // A second show after a completed upload; the five frames give an unwanted request time to go
  // out.
  page->ShowPage();
  game.world.Step(5);
  EXPECT_EQ(game.Requests(), 1u) << "a completed upload is not repeated";

  game.user->SetNickname("Neo");
  // No frame passes after SetNickname, so the row must be renamed by the change event itself.
  EXPECT_EQ(page->UserLeaderboardItem()->GetSceneReferences()._nicknameText->GetText(), "Neo");

  // The pager's drag freezes the list.
  game.Pager().OnScrollPageStart.Invoke();
  // Vertical scrolling is off between the pager's start and end events and comes back with the
  // end.
  EXPECT_FALSE(page->Board().GetSceneReferences()._rankingScrollView->GetVertical());
  game.Pager().OnScrollPageEnd.Invoke();
  EXPECT_TRUE(page->Board().GetSceneReferences()._rankingScrollView->GetVertical());

  // A new country fetches the boards again behind the preloader.
  game.user->SetCountryCode("it");
  // This check also makes the wait below meaningful: with the preloader down, Settle would be true
  // at once and the new request would not be waited for.
  EXPECT_TRUE(LeaderboardGame::Active(page->Board().GetSceneReferences()._preloader));
  ASSERT_TRUE(game.StepUntil([page] { return Settle(page); }));
  EXPECT_EQ(game.Requests(), 2u);
  EXPECT_EQ(page->Board().GetSceneReferences()._localFlagImage->GetSprite(),
            game.registry->CountryFlagController->GetCountryFlag("it"));
}

TEST_F(OlderLeaderboardPage, AFailedUploadShowsTheWarningAndTheNextShowTriesAgain) {
  SeedBoards();
  LeaderboardMenuPage* page = Build();
  // Changes the profile so that there is something to upload and the scripted failure is met.
  game.user->AddGold(1);
  game.backend.ScriptNext(kUploadPath, BackendScript{.code = 500});
  page->ShowPage();
  ASSERT_TRUE(game.StepUntil([page] { return !page->IsSyncInProgress(); }));
  const auto& parts = page->Board().GetSceneReferences();
  EXPECT_FALSE(page->IsSyncCompleted());
  EXPECT_TRUE(LeaderboardGame::Active(parts._warning));
  EXPECT_FALSE(LeaderboardGame::Active(parts._preloader));
  EXPECT_FALSE(LeaderboardGame::Active(parts._rankingScrollView.Get()));
  // The boards are not asked for after a failed upload.
  EXPECT_EQ(game.Requests(), 0u);

  // Waits out the upload lock-out that follows a failure; the next show could not upload before
  // that.
  game.world.StepSeconds(2.0);
  page->ShowPage();
  ASSERT_TRUE(game.StepUntil([page] { return page->IsSyncCompleted() && Settle(page); }));
  // The earlier warning has to go once the retry succeeds, and the full board of four rows takes
  // its place.
  EXPECT_FALSE(LeaderboardGame::Active(parts._warning));
  EXPECT_EQ(page->Board().RowCount(), 4u);
}

TEST_F(OlderLeaderboardPageWithDefaultNickname, TheSnapOntoTheLeaderboardAsksForANicknameOnceAndRenamesTheOwnRow) {
  SeedBoards();
  LeaderboardMenuPage* page = Build();
  page->ShowPage();
  ASSERT_TRUE(game.StepUntil([page] { return page->IsSyncCompleted() && Settle(page); }));
  ASSERT_NE(page->UserLeaderboardItem(), nullptr);
  // The name drawn at first, kept to prove later that the row had not been renamed too early.
  const std::string before = page->UserLeaderboardItem()->GetSceneReferences()._nicknameText->GetText();

  // A snap onto the store page must not ask for a nickname; the five frames would let a popup
  // appear.
  game.Pager().OnScrollPageSnap.Invoke(MenuPages::StoreMenu);
  game.world.Step(5);
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 0) << "another page";
  // Only this page answers the snap here (the shipped tabbed page would ask first otherwise).
  game.Pager().OnScrollPageSnap.UnsubscribeAll(&game.Page());
  game.Pager().OnScrollPageSnap.Invoke(MenuPages::LeaderboardMenu);
  NicknamePopup* nickname = StepUntilPopupShown<NicknamePopup>(game.world);
  ASSERT_NE(nickname, nullptr);
  EXPECT_EQ(game.SupportLinesContaining("ShowNicknamePopup"), 1);
  // Asking once clears the session's flag, so a later snap does not ask again.
  EXPECT_FALSE(game.registry->SessionDataController->ShouldLeaderboardNicknamePopupShow);
  // A name stored without the change event (as a restored profile would): the close renames the row.
  game.user->OnNicknameChanged.UnsubscribeAll(page);
  game.user->SetNickname("Quill");
  // With the page unsubscribed the row still has the old name, which leaves the popup's close as
  // the cause of the rename checked at the end.
  EXPECT_EQ(page->UserLeaderboardItem()->GetSceneReferences()._nicknameText->GetText(), before);
  ASSERT_TRUE(TapNamed(game.world, nickname->GetGameObject(), "CloseButton"));
  ASSERT_TRUE(game.StepUntil([this] { return !game.Popups().IsPopupActive(); }));
  EXPECT_EQ(page->UserLeaderboardItem()->GetSceneReferences()._nicknameText->GetText(), "Quill");
}

// ---- The older friend list's row ----------------------------------------------------------------

TEST_F(LeaderboardPopupTest, AFriendRowWaitsForItsPictureThenShowsIt) {
  engine::GameObject* safeArea = engine::GameObject::Find("MenuCanvas/SafeArea");
  ASSERT_NE(safeArea, nullptr);
  struct Case {
    bool isMe;
  };
  // A friend's row takes its picture from the record and the own row from the profile, so both are
  // run through the same steps.
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.isMe);
    // The own case leaves a picture in the profile, so it is cleared for each pass to start
    // without one.
    game.user->ProfilePicture.clear();
    engine::GameObject* go = engine::Resources::Instantiate(RankingsPrefabs::kFriendListItem, safeArea->GetTransform());
    ASSERT_NE(go, nullptr);
    auto* row = go->GetComponent<FriendListItem>();
    // The row shares this record with the test, so a picture set on it later reaches the row
    // without another Init.
    auto record = std::make_shared<Friend>();
    row->Init(3, 1200, "Lark", c.isMe, record);
    const auto& parts = row->GetSceneReferences();
    EXPECT_EQ(parts.OrderText->GetText(), "3.");
    EXPECT_EQ(parts.TrophyText->GetText(), "1200");
    EXPECT_EQ(parts.NickNameText->GetText(), "Lark");
    EXPECT_EQ(parts.Highlighter->ActiveSelf(), c.isMe);
    // Ten frames without a picture on either side: the row has to keep waiting with an empty
    // sprite.
    game.world.Step(10);
    EXPECT_EQ(parts.ProfileImage->GetSprite(), "") << "no picture yet";
    // The other side's picture arrives: it is not this row's.
    if (c.isMe) {
      // The wrong source is filled first, so a row that took whichever picture came first would
      // fail the next check.
      record->ProfilePicture = "FriendPicture";
    } else {
      game.user->ProfilePicture = "OwnPicture";
    }
    game.world.Step(5);
    EXPECT_EQ(parts.ProfileImage->GetSprite(), "");
    if (c.isMe) {
      game.user->ProfilePicture = "OwnPicture";
    } else {
      record->ProfilePicture = "FriendPicture";
    }
    // The row has to pick up its own picture by itself within two frames.
    game.world.Step(2);
    EXPECT_EQ(parts.ProfileImage->GetSprite(), c.isMe ? "OwnPicture" : "FriendPicture");
    engine::Destroy(go);
    // One frame lets the destroyed row go before the next pass creates another under the same
    // parent.
    game.world.Step();
  }
}

}  // namespace
