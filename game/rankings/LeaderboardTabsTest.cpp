// The three tabs of the leaderboard page, their rows and bubbles, through the shipped start-up,
// real taps and the fake backend.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/InformationTextController.h"
#include "game/profile/CountryFlagController.h"
#include "game/profile/UserController.h"
#include "game/rankings/LeaderboardTestSupport.h"
#include "game/teams/GuildInfoAdvancedPopupArgs.h"
#include "platform/device/SimulatedShareExtension.h"

namespace {

using namespace testing_support;

bool Visible(const engine::Component* c) { return LeaderboardGame::Active(c); }

// ---- Players and teams ------------------------------------------------------------------------

TEST(LeaderboardRows, TheSeparatorStandsBetweenRowsTenAndEleven) {
  // Tries the limit from both sides: 11 rows need the separator, 10 do not, and an empty list must
  // have none either.
  struct Case {
    int rows;
    bool separator;
  };
  for (const Case& c : {Case{11, true}, Case{10, false}, Case{0, false}}) {
    SCOPED_TRACE(c.rows);
    // A new game for each case, so that no rows or separator of the previous case are left to be
    // counted.
    LeaderboardGame game;
    game.backend.Rankings([&](FakeRankingWorld& w) {
      w.SetWorldPlayers(Rows(c.rows, [](int i) { return PlayerRow("p" + std::to_string(i), i + 1, 100 - i); }));
    });
    ASSERT_TRUE(game.OpenLeaderboard());
    // A fatal check, because the RowAt calls below need these rows to exist.
    ASSERT_EQ(game.Players().RowCount(), static_cast<std::size_t>(c.rows));
    engine::GameObject* separator = game.Players().Separator();
    EXPECT_EQ(separator != nullptr, c.separator);
    if (separator != nullptr) {
      // Sibling indexes give the order in the container, so this proves the place of the separator
      // and not just that it exists. Row 9 holds rank 10 and row 10 holds rank 11.
      const int at = separator->GetTransform()->GetSiblingIndex();
      EXPECT_EQ(game.Players().RowAt(9)->GetTransform()->GetSiblingIndex(), at - 1);
      EXPECT_EQ(game.Players().RowAt(10)->GetTransform()->GetSiblingIndex(), at + 1);
    }
  }
}

// Compares an own row with a foreign one on both tabs, so that each colour, rank and name rule is
// seen with its opposite.
TEST(LeaderboardRows, OwnRowsRanksAndColoursFollowTheTables) {
  LeaderboardGame game;
  game.user->SetNickname("Zed");
  game.user->SetCountryCode("it");
  GuildDataDTO own;
  // The same id as the second team row below, which gives the teams tab an own row as well.
  own.guildId = "mine";
  game.user->SetGuildData(own);
  game.backend.Rankings([&](FakeRankingWorld& w) {
    // The player's own row carries the player's id (empty in this edition); ranks stay as sent.
    w.SetWorldPlayers(engine::Json::array({PlayerRow("a", 5, 90, "t9", ""), PlayerRow("", 2, 40, "t1", "Owls", "")}));
    w.SetWorldTeams(engine::Json::array({TeamRow("x", 120, 800, 0), TeamRow("mine", 1, 500, 7)}));
  });
  ASSERT_TRUE(game.OpenLeaderboard());
  ASSERT_EQ(game.Players().RowCount(), 2u);
  LeaderboardPlayerItem* other = game.Players().RowAt(0);
  LeaderboardPlayerItem* me = game.Players().RowAt(1);
  EXPECT_EQ(game.Players().SelfRow(), me);
  const auto& o = other->GetSceneReferences();
  const auto& m = me->GetSceneReferences();
  EXPECT_EQ(o._rank._rankText->GetText(), "5");
  EXPECT_TRUE(Visible(o._rank._rankText.Get()));
  // Rank 2 is shown by the picture at index 1 in place of the number, while rank 5 above is shown
  // as text.
  EXPECT_FALSE(Visible(m._rank._rankText.Get()));
  EXPECT_TRUE(LeaderboardGame::Active(m._rank._rankImages[1]));
  EXPECT_EQ(m._nicknameText->GetText(), "Zed");
  EXPECT_EQ(m._rank._backgroundImage->GetColor(), engine::Color::FromBytes(255, 186, 0));
  EXPECT_EQ(o._rank._backgroundImage->GetColor(), engine::Color::FromBytes(58, 58, 58));
  EXPECT_EQ(m._levelCaptionText->GetColor(), engine::Color::FromBytes(161, 119, 3));
  EXPECT_EQ(o._levelCaptionText->GetColor(), engine::Color::FromBytes(128, 128, 128));
  EXPECT_EQ(m._teamNameText->GetColor(), engine::Color::FromBytes(161, 119, 3));
  EXPECT_EQ(m._flagImage->GetSprite(), game.registry->CountryFlagController->GetCountryFlag("it"));
  EXPECT_EQ(o._flagImage->GetSprite(), game.registry->CountryFlagController->GetCountryFlag("fr"));
  // A team id without a name keeps the nickname in place and shows no team name.
  EXPECT_FALSE(Visible(o._teamNameText.Get()));
  EXPECT_TRUE(Visible(m._teamNameText.Get()));
  // The other half of the name rule: with a team name to show, the nickname stands at this
  // position.
  EXPECT_EQ(m._nicknameText->GetGameObject()->GetRectTransform()->GetAnchoredPosition(), engine::Vec2(108, 9));
  // A nickname change while shown reaches the own row at once.
  game.user->SetNickname("Yan");
  EXPECT_EQ(m._nicknameText->GetText(), "Yan");

  game.Page().OnLeaderboardTabButtonClicked(2);
  ASSERT_EQ(game.Teams().RowCount(), 2u);
  // Ranks 120 and 1 arrive in that order and are shown so: the rows follow the answer and are not
  // sorted by rank.
  EXPECT_EQ(game.Teams().RowAt(0)->GetSceneReferences()._rank._rankText->GetText(), "120");
  EXPECT_EQ(game.Teams().SelfRow(), game.Teams().RowAt(1));
  // The badge id 7 sent with the team row picks the sprite.
  EXPECT_EQ(game.Teams().RowAt(1)->GetSceneReferences()._badgeImage->GetSprite(), "GuildBadge7");
  EXPECT_EQ(game.Teams().RowAt(1)->GetSceneReferences()._scoreCaptionText->GetColor(),
            engine::Color::FromBytes(161, 119, 3));
}

// Covers a row without a team, a row with one, and a row clicked in the middle of a page drag. The
// bubble must be hidden again before the last case, or its final check would say nothing about the
// drag.
TEST(LeaderboardRows, ATapOpensTheBubbleOnlyForARowWithATeamAndNotDuringADrag) {
  LeaderboardGame game;
  game.backend.Rankings([&](FakeRankingWorld& w) {
    w.SetWorldPlayers(engine::Json::array({PlayerRow("a", 1, 90, "t1", "Owls"), PlayerRow("b", 2, 80)}));
  });
  ASSERT_TRUE(game.OpenLeaderboard());
  game.SettlePager();
  LeaderboardPlayerOperationsItem* bubble = game.Players().OperationsItem();
  // Row 1 was sent without a team, so there is nothing for the bubble to offer.
  game.Tap(game.Players().RowAt(1));
  EXPECT_FALSE(bubble->IsShown());
  game.Tap(game.Players().RowAt(0));
  EXPECT_TRUE(bubble->IsShown());
  // A touch elsewhere hides it.
  game.TapPath(std::string(kLeaderboardPagePath) + "/Header");
  EXPECT_FALSE(bubble->IsShown());
  // While the pager drags, a row tap opens nothing.
  engine::Vec2 start = engine::RectLayout::GetScreenCenter(game.Players().RowAt(0)->Rect());
  engine::Input::PressFinger(0, start);
  game.world.Step();
  // Moves the finger sideways by 30 a step, 300 in all, with a world step after each move so that
  // the pager sees a drag and not one jump.
  for (int i = 1; i <= 10; ++i) {
    engine::Input::MoveFinger(0, start + engine::Vec2(30.0f * i, 0));
    game.world.Step();
  }
  // Without this check the last expectation could pass merely because no drag had begun.
  ASSERT_TRUE(game.Pager().IsDraging());
  // The handler is called directly because finger 0 is busy with the drag; the refusal has to come
  // from the page itself.
  game.Players().OnLeaderboardPlayerItemClicked(game.Players().RowAt(0));
  EXPECT_FALSE(bubble->IsShown());
  // Input is reached through static calls, so the finger is lifted here and does not stay pressed
  // after the test.
  engine::Input::ReleaseFinger(0, start);
  game.world.Step();
}

// Reaches the popup by real taps, then calls the callbacks in its arguments by hand. This tries
// the outcomes one after another on the same page, so their order matters: the row is removed
// before the join.
TEST(LeaderboardRows, ViewTeamOpensTheDetailsAndItsOutcomesJoinTellOrRemove) {
  LeaderboardGame game;
  game.backend.Rankings([&](FakeRankingWorld& w) {
    w.SetWorldTeams(engine::Json::array({TeamRow("gone", 1, 900), TeamRow("t2", 2, 800)}));
  });
  ASSERT_TRUE(game.OpenLeaderboard());
  game.TapPath(std::string(kLeaderboardPagePath) + "/ActiveState/Tabs/Tab2/UnselectButton");
  game.SettlePager();
  LeaderboardTeamOperationsItem* bubble = game.Teams().OperationsItem();
  game.Tap(game.Teams().RowAt(1));
  ASSERT_TRUE(bubble->IsShown());
  game.Tap(bubble->GetSceneReferences()._viewTeamButton.Get());
  EXPECT_FALSE(bubble->IsShown());
  // The team's details popup opens over the page; closed, it leaves the page as it was.
  EXPECT_TRUE(game.HasSupportLine("ShowGuildAdvancedInfoPopup"));
  game.world.Step(3);
  // The shared pointer keeps the arguments, and the callbacks in them, alive after the popup is
  // closed below.
  auto args = std::dynamic_pointer_cast<GuildInfoAdvancedPopupArgs>(game.Popups().LastShownPopupArgs());
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->GuildId, "t2");
  // The user has no team in this test, so the popup is told of an empty current team.
  EXPECT_EQ(args->CurrentGuildId, "");
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.world.Step(3);
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::LeaderboardMenu);

  // The popup's outcomes, as the popup would report them.
  InformationTextController& info = *game.registry->InformationTextController;
  // The messages share one text field, so each has to be checked before the next callback
  // overwrites it.
  args->OnApplyGuild(ReturnCodes::OK);
  EXPECT_EQ(info.GetSceneReferences()._informationText->GetText(), "Your join request is\npending for approval.");
  args->OnJoinGuild(ReturnCodes::AlreadyKickedFromGuild, GuildInfoDTO{});
  EXPECT_EQ(info.GetSceneReferences()._informationText->GetText(), "You were kicked from\nthis team!");
  args->OnGetGuildError(ReturnCodes::MissingGuild);
  game.world.Step();
  ASSERT_EQ(game.Teams().RowCount(), 1u);
  // The bubble was opened on t2, so that row is the one taken away. The team named "gone" is the
  // one that stays.
  EXPECT_EQ(game.Teams().RowAt(0)->TeamId, "gone");

  GuildInfoDTO joined;
  joined.guildId = "t2";
  // The t2 row no longer exists, but the join callback holds the page and not the row, so the join
  // still goes through.
  args->OnJoinGuild(ReturnCodes::OK, joined);
  game.SettlePager();
  EXPECT_EQ(game.Pager().CurrentMenuPage(), MenuPages::GuildMenu);
  GuildMenuPage& guildPage =
      *engine::GameObject::Find("MenuCanvas/SafeArea/PageStrip/GuildMenuPage")->GetComponent<GuildMenuPage>();
  EXPECT_TRUE(guildPage.IsJoinToNewGuild);
  ASSERT_TRUE(guildPage.GuildInfo.has_value());
  EXPECT_EQ(guildPage.GuildInfo->guildId, "t2");
}

// ---- Friends ----------------------------------------------------------------------------------

TEST(LeaderboardFriends, TheInviteButtonShowsBelowAThousandFriends) {
  // 999 is the last count that shows the button and 1000 the first that hides it; an empty list
  // must show it too.
  struct Case {
    int friends;
    bool invite;
  };
  for (const Case& c : {Case{999, true}, Case{1000, false}, Case{0, true}}) {
    SCOPED_TRACE(c.friends);
    LeaderboardGame game;
    // The waiting gift is there to have the page open on the friends tab, which is asserted below.
    // Its sender matches none of the friend rows.
    game.user->SetReferralGifts({{"g", "nobody", "N"}});
    game.backend.Rankings([&](FakeRankingWorld& w) {
      w.SetFriends(kToken, Rows(c.friends, [](int i) { return FriendRow("f" + std::to_string(i), 1); }));
    });
    ASSERT_TRUE(game.OpenLeaderboard());
    ASSERT_EQ(game.Page().CurrentLeaderboardTab, LeaderboardTabs::Tab3);
    EXPECT_EQ(Visible(game.Friends().GetSceneReferences()._inviteButton.Get()), c.invite);
    EXPECT_EQ(game.Friends().GetSceneReferences()._inviteGoldCountText->GetText(), "100");
  }
}

// Starts each test on the settled friends tab with 30 friends, f1 to f30, and gifts waiting from
// f3 and f5. A friend's number is also the row's position, which the helpers below count from 1.
class FriendsTab : public ::testing::Test {
 protected:
  void SetUp() override {
    game.user->SetReferralGifts({{"g3", "f3", "C"}, {"g5", "f5", "E"}});
    game.backend.Rankings([&](FakeRankingWorld& w) {
      // Index 2 gives f3 with the value 58. The values fall from 60 to 31, in step with the
      // positions.
      w.SetFriends(kToken, Rows(30, [](int i) { return FriendRow("f" + std::to_string(i + 1), 60 - i); }));
    });
    engine::Json profile = game.backend.Profile(kToken);
    // The same two gifts go into the backend's profile, so that the user and the backend agree on
    // what is waiting.
    profile["referralGifts"] =
        engine::Json::array({engine::Json{{"giftId", "g3"}, {"userId", "f3"}, {"userName", "C"}},
                             engine::Json{{"giftId", "g5"}, {"userId", "f5"}, {"userName", "E"}}});
    game.backend.SetProfile(kToken, profile);
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with the
    // wrong tab open.
    ASSERT_TRUE(game.OpenLeaderboard());
    ASSERT_EQ(game.Page().CurrentLeaderboardTab, LeaderboardTabs::Tab3);
    game.SettlePager();
  }
  // Row(3) is RowAt(2). The position must be at least 1, as 0 would turn into a huge index in the
  // cast.
  LeaderboardFriendItem* Row(int position) { return game.Friends().RowAt(static_cast<std::size_t>(position - 1)); }
  engine::Button* Collect(int position) { return Row(position)->GetSceneReferences()._collectButton.Get(); }
  LeaderboardGame game;
};

TEST_F(FriendsTab, RowsWithWaitingGiftsShowCollectButtonsAndTheListSnapsToTheFirst) {
  ASSERT_EQ(game.Friends().RowCount(), 30u);
  EXPECT_EQ(game.Friends().SnapRow(), Row(3));
  // Six positions take in both gift rows and their neighbours on each side.
  for (int position = 1; position <= 6; ++position) {
    SCOPED_TRACE(position);
    const bool waiting = position == 3 || position == 5;
    EXPECT_EQ(Visible(Collect(position)), waiting);
    // The level block and the collect button exclude each other, so a row shows exactly one of
    // them.
    EXPECT_EQ(LeaderboardGame::Active(Row(position)->GetSceneReferences()._levelParent), !waiting);
  }
  EXPECT_EQ(Row(3)->GetSceneReferences()._giftGoldCountText->GetText(), "100");
  EXPECT_EQ(Row(1)->GetSceneReferences()._rank._rankText->GetText(), "1");
  // Row 3 is in view.
  const engine::Rect view = engine::RectLayout::GetWorldRect(
      game.Friends().GetSceneReferences()._scrollView->GetGameObject()->GetRectTransform());
  const engine::Vec2 centre = engine::RectLayout::GetScreenCenter(Row(3)->Rect());
  // Only the centre of the row has to be inside the view; its edges may be cut off.
  EXPECT_TRUE(view.Contains(engine::RectLayout::GetWorldRect(Row(3)->Rect()).Center())) << centre.x << "," << centre.y;
}

// Follows one claim through its two stages: first the user's gold and the row change, then the
// frozen gold bar catches up.
TEST_F(FriendsTab, ACollectAnsweredZeroFliesAHundredCoinsAndTurnsTheRow) {
  const int gold = game.user->GetGold();
  const std::string goldText = game.GoldBar().GetSceneReferences()._goldAmountText->GetText();
  game.Tap(Collect(3));
  EXPECT_TRUE(game.GoldBar().IsGoldBarFreezed());
  ASSERT_TRUE(game.StepUntil([&] { return Row(3)->IsCollected(); }));
  EXPECT_EQ(game.user->GetGold(), gold + 100);
  EXPECT_EQ(game.user->GetReferralGifts().size(), 1u);
  EXPECT_FALSE(Visible(Collect(3)));
  EXPECT_TRUE(LeaderboardGame::Active(Row(3)->GetSceneReferences()._levelParent));
  // The user already has the 100 coins here, but the frozen bar must still show the old amount.
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), goldText);
  ASSERT_TRUE(game.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }));
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(gold + 100));
}

// A claim answered with a code other than zero must undo the waiting state and leave both gifts,
// so that the player can tap again.
TEST_F(FriendsTab, ARefusedCollectKeepsTheButtonAndTheGold) {
  const int gold = game.user->GetGold();
  game.backend.ScriptNext("/referral/claimReferralGifts", BackendScript{.code = 12});
  game.Tap(Collect(3));
  // The bar has to be freed after a refusal too, and its release marks the point where the answer
  // has been handled.
  ASSERT_TRUE(game.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }));
  EXPECT_FALSE(Row(3)->IsCollected());
  EXPECT_TRUE(Visible(Collect(3)));
  EXPECT_TRUE(Collect(3)->IsInteractable());
  EXPECT_FALSE(LeaderboardGame::Active(Row(3)->GetSceneReferences()._preloader));
  EXPECT_EQ(game.user->GetGold(), gold);
  EXPECT_EQ(game.user->GetReferralGifts().size(), 2u);
}

// Each answer must reach the row that asked for it, even with two claims open at once. Both are
// held back until both have arrived, since otherwise the first could finish before the second
// started.
TEST_F(FriendsTab, TwoCollectsInFlightEndTheirOwnRows) {
  // The scripted answers are used in order: the first claim to arrive is accepted and the second
  // is refused.
  game.backend.ScriptNext("/referral/claimReferralGifts", BackendScript{.held = true});
  game.backend.ScriptNext("/referral/claimReferralGifts", BackendScript{.code = 12, .held = true});
  game.Tap(Collect(3));
  game.Tap(Collect(5));
  ASSERT_TRUE(game.StepUntil([&] { return game.backend.HeldAnswerCount() == 2; }));
  game.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.StepUntil([&] {
    return !LeaderboardGame::Active(Row(3)->GetSceneReferences()._preloader) &&
           !LeaderboardGame::Active(Row(5)->GetSceneReferences()._preloader);
  }));
  // Which of the two claims reaches the backend first is the connections' choice: the first to
  // arrive takes the accepted answer, the other the refusal, and each row ends with its own.
  const auto claims = game.backend.Exchanges("/referral/claimReferralGifts");
  ASSERT_EQ(claims.size(), 2u);
  // The quotes belong to the search: without them f3 would also be found inside an id such as f30.
  const bool thirdFirst = claims[0].request.body.find("\"" + Row(3)->UserId + "\"") != std::string::npos;
  LeaderboardFriendItem* accepted = thirdFirst ? Row(3) : Row(5);
  LeaderboardFriendItem* refused = thirdFirst ? Row(5) : Row(3);
  // Shows that the second claim came from the other row, and not twice from the same one.
  EXPECT_NE(claims[1].request.body.find("\"" + refused->UserId + "\""), std::string::npos);
  EXPECT_TRUE(accepted->IsCollected());
  EXPECT_FALSE(refused->IsCollected());
  EXPECT_TRUE(Visible(refused->GetSceneReferences()._collectButton.Get()));
}

TEST_F(FriendsTab, AClaimAnsweredAfterTheTabClosedStillUnfreezesTheGoldBar) {
  game.backend.ScriptNext("/referral/claimReferralGifts", BackendScript{.held = true});
  // Read before the tap, so that the 100 coins can be measured against it later.
  const int gold = game.user->GetGold();
  game.Tap(Collect(3));
  ASSERT_TRUE(game.StepUntil([&] { return game.backend.HeldAnswerCount() == 1; }));
  // The tab closes: the page leaves the pager's view and the connection is re-checked, which
  // takes the tabs down.
  game.LeaveLeaderboard();
  game.Page().ArrangeAppropriateUI();
  // The answer may be released only once the tab is closed, or the test would follow the ordinary
  // open-tab path.
  ASSERT_TRUE(game.Friends().IsPageClosed());
  game.backend.ReleaseHeldAnswers();
  // The coins must be credited although the tab that sent the claim is closed.
  ASSERT_TRUE(game.StepUntil([&] { return game.user->GetGold() == gold + 100; }));
  game.world.Step(2);
  EXPECT_FALSE(game.GoldBar().IsGoldBarFreezed());
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(gold + 100));
}

// Covers the invite that fails, the sharing of a link, and the rows that stay when the friends
// change later.
TEST_F(FriendsTab, TheRealInviteFailsAtOnceAndRestoresTheButtonAndALinkIsShared) {
  auto* share = platform::SimulatedShareExtension::Current();
  ASSERT_NE(share, nullptr);
  engine::Button* invite = game.Friends().GetSceneReferences()._inviteButton.Get();
  game.Tap(invite);
  // This edition has no user id: "User Id Empty!" at once, the button usable again, nothing shared.
  EXPECT_TRUE(invite->IsInteractable());
  EXPECT_FALSE(LeaderboardGame::Active(game.Friends().GetSceneReferences()._invitePreloader));
  EXPECT_TRUE(share->Shares().empty());
  // A link, as the attribution service answers one.
  game.Friends().OnGenerateInviteLinkSuccess("https://orvane.example/i/abc");
  ASSERT_EQ(share->Shares().size(), 1u);
  const platform::SharedText& shared = share->Shares()[0];
  EXPECT_EQ(shared.context, platform::ShareExtension::ApplicationContext());
  EXPECT_EQ(shared.title, "Orvane");
  EXPECT_EQ(shared.text, "Play Orvane With Me! https://orvane.example/i/abc");
  EXPECT_EQ(shared.chooserTitle, "Invite Friend");
  // The rows are built once per menu scene: a later answer with another friend keeps them.
  game.backend.Rankings([&](FakeRankingWorld& w) {
    w.SetFriends(kToken, Rows(31, [](int i) { return FriendRow("n" + std::to_string(i), 1); }));
  });
  game.registry->ReferralController->OnReferralFriendAdded.Invoke();
  game.LeaveLeaderboard();
  ASSERT_TRUE(game.OpenLeaderboard());
  game.Page().OnLeaderboardTabButtonClicked(3);
  // The later answer holds 31 friends whose ids start with n, so 30 rows beginning with f1 prove
  // that the old rows were kept.
  EXPECT_EQ(game.Friends().RowCount(), 30u);
  EXPECT_EQ(game.Friends().RowAt(0)->UserId, "f1");
}

}  // namespace
