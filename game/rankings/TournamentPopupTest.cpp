// The solo tournament popup through the shipped start-up, the menu's bar and the fake backend: the
// running and the ended layout, the rows with their prizes and the sticky own row, the claim with
// "Claim" or "Next", the claim without network, a claim answered after the popup went, and the
// close callback that runs once however the popup goes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/MessagePopup.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/TimeController.h"
#include "game/menu/GoldBarUI.h"
#include "game/menu/MenuSceneController.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/UserController.h"
#include "game/rankings/PanelTournament.h"
#include "game/rankings/TournamentBarUI.h"
#include "game/rankings/TournamentController.h"
#include "game/rankings/TournamentItem.h"
#include "game/rankings/TournamentPopup.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/BackendTestSupport.h"
#include "testing/PopupTestSupport.h"

namespace orvane {
namespace {

using engine::Json;
using testing_support::BackendScript;
using testing_support::FakeSoloTournament;
using testing_support::FakeSoloTournaments;
using testing_support::FakeTournamentRival;
using testing_support::ShippedGameWorld;

constexpr const char* kGetData = "/app/getTournamentData";
constexpr const char* kClaim = "/app/claimTournamentReward";

int BackendNow() {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// Leaves the power-up member out altogether, so reading such a prize depends on its default.
Json Gold(int gold) { return Json{{"goldRewardAmount", gold}}; }
// The type travels as the enum's number. Gold and hints can be combined, which the tests use to
// tell what is shown from what is granted.
Json Hints(int hints, int gold = 0) {
  return Json{{"goldRewardAmount", gold},
              {"powerUpReward", {{"powerUpType", static_cast<int>(PowerUpTypes::Hint)}, {"powerUpAmount", hints}}}};
}
// 1000, 500, 250 gold, then five hints for ranks 4 to 10.
std::vector<Json> RankTable() {
  // The position sets the rank, so the ten entries end at rank 10 and rank 11 has no prize.
  std::vector<Json> rewards{Gold(1000), Gold(500), Gold(250)};
  for (int rank = 4; rank <= 10; ++rank) rewards.push_back(Hints(5));
  return rewards;
}
// `count` rivals with 1000, 990, ... stars.
std::vector<FakeTournamentRival> Rivals(int count) {
  std::vector<FakeTournamentRival> rivals;
  for (int i = 0; i < count; ++i) {
    // Steps of ten leave gaps to place the player in: 995 comes between the first two rivals and
    // 975 after the third. The country codes alternate between upper and lower case.
    rivals.push_back({"u" + std::to_string(i), "Rival" + std::to_string(i), i % 2 ? "DE" : "fr", 1000 - 10 * i});
  }
  return rivals;
}

// Searches depth first for a label whose whole text matches; a partial match does not count. It
// does not check whether an object is active, so a hidden label is found as well.
bool HasText(engine::Transform* root, const std::string& text) {
  if (const auto* label = root->GetGameObject()->GetComponent<engine::Text>()) {
    if (label->GetText() == text) return true;
  }
  for (engine::Transform* child : root->Children()) {
    if (HasText(child, text)) return true;
  }
  return false;
}

// Fixture for the tests below. Place puts the player in a running tournament, End moves that one
// into the past, and Open taps the bar and fills popup and panel. Helpers that go through R() need
// the panel, so they come after Open.
class TournamentPopupGame {
 public:
  TournamentPopupGame() {
    tournament = w.registry->TournamentController.Get();
    popups = w.registry->PopupController.Get();
    // Start-up may leave popups waiting. The queue is emptied before the active one is closed, so
    // that no queued popup is left to take its place.
    popups->ClearPopupQueue();
    popups->CloseActivePopupImmediate(nullptr);
    // The tests tap the bar and wait for the tournament popup itself, so the nickname popup is
    // switched off.
    w.registry->SessionDataController->ShouldTournamentNicknamePopupShow = false;
    // Subscribed after the clean-up above, so the count starts with the popups the test opens.
    tournament->OnTournamentPopupClose.Subscribe(tournament, [this] { ++closes; });
    w.world.Step(2);
  }

  TournamentBarUI& Bar() {
    auto* menu = engine::Engine::Instance().FindObjectOfType<MenuSceneController>();
    return *menu->GetSceneReferences()._tournamentBarUI->GetComponent<TournamentBarUI>();
  }
  GoldBarUI& GoldBar() {
    return *engine::Engine::Instance().FindObjectOfType<MenuSceneController>()->GetSceneReferences()._goldBarUI;
  }

  // The backend's tournament with the player placed in it with `stars` (sent as the pending delta
  // of the first get-data), running for an hour.
  void Place(int stars, std::vector<FakeTournamentRival> rivals, std::vector<Json> rewards = RankTable()) {
    // The order matters: the tournament must be open and the stars pending before the data is
    // requested, because that request both joins the player and reports the stars.
    w.backend.SoloTournaments([&](FakeSoloTournaments& t) {
      FakeSoloTournament solo;
      solo.endTimestamp = BackendNow() + 3600;
      solo.rewards = std::move(rewards);
      solo.rivals = std::move(rivals);
      t.Open(solo);
    });
    w.user->SetStarAmountDelta(stars);
    bool answered = false;
    tournament->GetTournamentData([&](bool, bool, auto*, auto*) { answered = true; });
    EXPECT_TRUE(w.StepUntil([&] { return answered; }));
    // Without a stored record the bar would have no tournament to offer, and later steps would
    // fail for a less obvious reason.
    EXPECT_TRUE(tournament->IsUserJoinedTournament());
    ShowBarAgain();
  }
  // The menu shows the bar again, as after a level.
  void ShowBarAgain() {
    // Switching the object off and on makes the bar look at the stored record again, which the
    // test has just changed behind its back.
    Bar().GetGameObject()->SetActive(false);
    Bar().GetGameObject()->SetActive(true);
  }
  // The backend's tournament ends; the stored record says so too.
  void End() {
    // There are two clocks: the fake backend's and the game's server clock. The end is set five
    // seconds into the past on each, so both sides agree that it is over.
    const int end = BackendNow() - 5;
    w.backend.SoloTournaments([&](FakeSoloTournaments& t) { t.Current().endTimestamp = end; });
    // Works on a copy and changes just the end. The ids stay, so the player still counts as joined
    // and can claim.
    TournamentDataDTO data = *w.user->GetTournamentData();
    data.endTimestamp = w.registry->TimeController->GetServerUTCTimestamp() - 5;
    w.user->SetTournamentData(data);
    ShowBarAgain();
  }

  // Taps the bar and waits until the panel has its answer (the preloader gone).
  PanelTournament* Open() {
    // Place has already loaded once, so the wait needs a request beyond this count. A hidden
    // preloader alone could also mean that loading has not begun.
    const std::size_t before = w.backend.RequestCount(kGetData);
    testing_support::Tap(w.world, engine::RectLayout::GetScreenCenter(Bar().GetGameObject()->GetRectTransform()));
    // A popup that never appears gives a null result, which the callers assert on.
    popup = testing_support::StepUntilPopupShown<TournamentPopup>(w.world);
    if (popup == nullptr) return nullptr;
    panel = popup->GetGameObject()->GetComponentInChildren<PanelTournament>();
    if (panel == nullptr) return nullptr;
    EXPECT_TRUE(w.StepUntil([&] { return w.backend.RequestCount(kGetData) > before && !Preloader(); }));
    w.world.Step(2);
    return panel;
  }

  // Dereferences the panel, so it has to be set first, by Open or by the test itself.
  const PanelTournament::SceneReferences& R() { return panel->GetSceneReferences(); }
  bool Preloader() { return R()._preloader->ActiveSelf(); }
  // Takes the parents into account: a part that is active inside a hidden group counts as not
  // shown.
  bool Shown(const engine::Ref<engine::GameObject>& go) { return go->ActiveInHierarchy(); }
  template <class T>
  bool Shown(const engine::Ref<T>& part) {
    return part->GetGameObject()->ActiveInHierarchy();
  }
  bool CloseButton() { return popup->GetSceneReferences()._closeButton->GetGameObject()->ActiveSelf(); }
  engine::Vec2 ListSize() { return R()._tournamentScrollRect->GetGameObject()->GetRectTransform()->GetSizeDelta(); }
  // Lists the rows in the order of the container's children, which is the order on screen.
  // Inactive children and those without the row component are skipped.
  std::vector<TournamentItem*> Rows() {
    std::vector<TournamentItem*> rows;
    engine::Transform* content = R()._tournamentContainer.Get();
    for (engine::Transform* child : content->Children()) {
      auto* item = child->GetGameObject()->GetComponent<TournamentItem>();
      if (item != nullptr && child->GetGameObject()->ActiveSelf()) rows.push_back(item);
    }
    return rows;
  }
  void TapClaim() {
    // A real tap at the button's centre, so a covered or hidden button would fail the test where a
    // direct call would not.
    testing_support::Tap(
        w.world, engine::RectLayout::GetScreenCenter(R()._claimRewardButton->GetGameObject()->GetRectTransform()));
  }
  // Sums over the entries, so the result holds even if hints were spread over several of them.
  int Hints() {
    int n = 0;
    for (const PowerUpDTO& p : w.user->GetPowerUpList()) n += p.powerUpType == PowerUpTypes::Hint ? p.powerUpAmount : 0;
    return n;
  }
  // Counts the lines that contain the text, so a test can demand exactly one and notice a repeat.
  // A cut-off text such as "Gold Reward: " matches any amount.
  int SupportLines(const std::string& part) {
    int n = 0;
    for (const std::string& l : w.supportLines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  bool StepUntilNoPopup() {
    return w.StepUntil([&] { return !popups->IsPopupActive(); });
  }

  ShippedGameWorld w;
  TournamentController* tournament = nullptr;
  PopupController* popups = nullptr;
  TournamentPopup* popup = nullptr;
  PanelTournament* panel = nullptr;
  int closes = 0;
};

// The running layout from end to end. Twelve rivals and the player make 13 rows, enough to pass
// the prize table's last rank.
TEST(TournamentPopupTest, ARunningTournamentListsTheRowsInOrderWithTheirPrizesAndCountsDown) {
  TournamentPopupGame game;
  game.Place(995, Rivals(12));  // the player second: 1000, 995, 990, ...
  ASSERT_NE(game.Open(), nullptr);
  EXPECT_TRUE(game.CloseButton());
  EXPECT_FALSE(game.Shown(game.R()._claimRewardButton));
  EXPECT_TRUE(game.Shown(game.R()._tournamentDescParent));
  EXPECT_TRUE(game.Shown(game.R()._activeTournamentDescParent));
  EXPECT_FALSE(game.Shown(game.R()._inactiveTournamentDescParent));
  EXPECT_TRUE(game.Shown(game.R()._headersParent));
  EXPECT_FALSE(game.Shown(game.R()._warning));
  // The running layout has the taller list; the ended one, with its rank and prize area, uses
  // 1675.
  EXPECT_EQ(game.ListSize(), engine::Vec2(-100, 2000));
  EXPECT_EQ(
      game.R()._tournamentTimerText->GetText(),
      TimeController::GetPrettyTimeTextAlternate(game.tournament->GetRemainingTimestampToTournamentFinish(), true));
  EXPECT_TRUE(game.panel->IsCountdownRunning());
  EXPECT_EQ(game.panel->UserTournamentRank(), 2);
  EXPECT_TRUE(game.Bar().IsTournamentPopupShowing()) << "the bar heard the open";

  const std::vector<TournamentItem*> rows = game.Rows();
  ASSERT_EQ(rows.size(), 13u);
  // One row for each kind: gold, the player's own, the first and last hint ranks, and the first
  // without a prize. As the player is second, later rivals move down one: index 3 holds Rival2
  // with 980 stars and rank 4.
  struct Row {
    int index;
    std::string rank, nickname, stars, gold, powerUp;
    bool me;
  } expected[] = {{0, "1", "Rival0", "1000", "1000", "", false},
                  {1, "2", game.w.user->GetNickname(), "995", "500", "", true},
                  {3, "4", "Rival2", "980", "", "x5", false},
                  {9, "10", "Rival8", "920", "", "x5", false},
                  {10, "11", "Rival9", "910", "", "", false}};
  for (const Row& e : expected) {
    SCOPED_TRACE(e.rank);
    const TournamentItem::SceneReferences& r = rows[static_cast<std::size_t>(e.index)]->GetSceneReferences();
    EXPECT_EQ(r._rankText->GetText(), e.rank);
    EXPECT_EQ(r._nicknameText->GetText(), e.nickname);
    EXPECT_EQ(r._brickAmountText->GetText(), e.stars);
    EXPECT_EQ(r._goldRewardParent->ActiveSelf(), !e.gold.empty());
    EXPECT_EQ(r._powerUpRewardParent->ActiveSelf(), !e.powerUp.empty());
    // A row leaves its no-prize part hidden even at rank 11, unlike the ended summary, which does
    // show one.
    EXPECT_FALSE(r._noRewardParent->ActiveSelf());
    EXPECT_EQ(r._rewardSeparator->ActiveSelf(), !e.gold.empty() || !e.powerUp.empty());
    if (!e.gold.empty()) {
      EXPECT_EQ(r._goldRewardText->GetText(), e.gold);
    }
    if (!e.powerUp.empty()) {
      EXPECT_EQ(r._powerUpRewardText->GetText(), e.powerUp);
    }
    EXPECT_EQ(r._backgroundImage->GetColor(),
              e.me ? TournamentItem::SelfBackgroundColor() : TournamentItem::ForeignBackgroundColor());
    EXPECT_EQ(rows[static_cast<std::size_t>(e.index)]->IsMe, e.me);
  }
  // Compares pointers: the panel keeps the listed row itself, not a second one with the same
  // content.
  EXPECT_EQ(game.panel->UserTournamentItem(), rows[1]);
  EXPECT_EQ(game.w.user->GetTournamentStarAmount(), 995);
  // Taken from the row directly above the player's.
  EXPECT_EQ(game.w.user->GetTournamentAboveUserStarAmount(), 1000);
  EXPECT_FALSE(game.Shown(game.R()._tempTournamentItem)) << "the own row is on screen";
  EXPECT_EQ(game.SupportLines("Tournament Popup Opened. Rank: 2"), 1);

  // The countdown ticks every second in real time.
  const std::string before = game.R()._tournamentTimerText->GetText();
  // A little over two seconds, so at least one tick falls inside the wait.
  game.w.world.StepSeconds(2.2);
  EXPECT_NE(game.R()._tournamentTimerText->GetText(), before);
}

// Two situations with one game each: the player far below the visible part, and the player at the
// top.
TEST(TournamentPopupTest, TheStickyOwnRowShowsWhileTheOwnRowIsBelowItAndTheFirstHasNoRowAbove) {
  {
    TournamentPopupGame game;
    // The fortieth rival has 1000 - 390 = 610 stars, so 5 stars put the player at rank 41.
    game.Place(5, Rivals(40));  // the player last, far below the list's end
    ASSERT_NE(game.Open(), nullptr);
    ASSERT_EQ(game.Rows().size(), 41u);
    EXPECT_EQ(game.panel->UserTournamentRank(), 41);
    EXPECT_TRUE(game.Shown(game.R()._tempTournamentItem));
    const TournamentItem::SceneReferences& sticky = game.R()._tempTournamentItem->GetSceneReferences();
    EXPECT_EQ(sticky._rankText->GetText(), "41");
    EXPECT_EQ(sticky._brickAmountText->GetText(), "5");
    EXPECT_EQ(sticky._backgroundImage->GetColor(), TournamentItem::SelfBackgroundColor());
    EXPECT_EQ(game.w.user->GetTournamentAboveUserStarAmount(), 1000 - 10 * 39);
    // Scrolled to the end, the own row is in sight and the copy goes.
    game.R()._tournamentScrollRect->SetVerticalNormalizedPosition(0.0f);
    game.w.world.Step(2);
    EXPECT_FALSE(game.Shown(game.R()._tempTournamentItem));
  }
  {
    TournamentPopupGame game;
    game.Place(5000, Rivals(3));
    ASSERT_NE(game.Open(), nullptr);
    EXPECT_EQ(game.panel->UserTournamentRank(), 1);
    // The value -1 stands for no row above; 0 would look like a real star count.
    EXPECT_EQ(game.w.user->GetTournamentAboveUserStarAmount(), -1) << "no row above the first";
    EXPECT_FALSE(game.Shown(game.R()._tempTournamentItem));
  }
}

// With five rivals from 1000 down to 960, 975 stars give rank 4 and 5 stars give rank 6. "Claim"
// appears with a prize and "Next" without one.
TEST(TournamentPopupTest, AnEndedTournamentShowsTheFinalRankAndPrizeWithClaimOrNext) {
  struct Case {
    const char* name;
    int stars;  // rivals have 1000, 990, ...
    std::vector<Json> rewards;
    bool withoutOwnRow;  // the backend's list leaves the player out
    // The summary and the row word the same prize differently: "5" in the summary, "x5" in the
    // row.
    std::string rankText, gold, powerUp, button, ownRowPrize;
  } cases[] = {
      {"first: gold", 5000, RankTable(), false, "#1", "1000", "", "Claim", "1000"},
      {"fourth: 0 gold and 5 hints", 975, RankTable(), false, "#4", "", "5", "Claim", "x5"},
      {"gold and hints: only the gold", 5000, {Hints(7, 300)}, false, "#1", "300", "", "Claim", "300"},
      {"past the table: nothing", 5, {Gold(1000), Gold(500), Gold(250)}, false, "#6", "", "", "Next", ""},
      {"not in the list: rank 50", 5000, RankTable(), true, "#50", "", "", "Next", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentPopupGame game;
    // The star count goes through a running tournament first, since the player has to be in it
    // before it can end.
    game.Place(c.stars, Rivals(5), c.rewards);
    game.End();
    // The answer is scripted because the fake backend would put the player in the list. The local
    // record is kept on such an answer, and the panel falls back to rank 50, which lies past the
    // table.
    if (c.withoutOwnRow) {
      Json rivals = Json::array();
      for (int i = 0; i < 5; ++i) {
        rivals.push_back({{"userId", "u" + std::to_string(i)}, {"rank", i + 1}, {"starAmount", 1000 - 10 * i}});
      }
      game.w.backend.ScriptNext(kGetData, BackendScript{.members = Json{{"isJoinedToTournament", false},
                                                                        {"isTournamentFinished", true},
                                                                        {"tournament", rivals}}});
    }
    ASSERT_NE(game.Open(), nullptr);
    const PanelTournament::SceneReferences& r = game.R();
    // The ended layout has no close button; the way on is the claim button.
    EXPECT_FALSE(game.CloseButton());
    EXPECT_TRUE(game.Shown(r._inactiveTournamentDescParent));
    EXPECT_FALSE(game.Shown(r._activeTournamentDescParent));
    EXPECT_TRUE(game.Shown(r._headersParent));
    EXPECT_EQ(game.ListSize(), engine::Vec2(-100, 1675));
    EXPECT_EQ(r._tournamentRankText->GetText(), c.rankText);
    EXPECT_EQ(game.Shown(r._goldRewardParent), !c.gold.empty());
    EXPECT_EQ(game.Shown(r._powerUpRewardParent), !c.powerUp.empty());
    // The no-prize part is shown exactly when neither of the others is.
    EXPECT_EQ(game.Shown(r._noRewardParent), c.gold.empty() && c.powerUp.empty());
    if (!c.gold.empty()) {
      EXPECT_EQ(r._goldRewardText->GetText(), c.gold);
    }
    if (!c.powerUp.empty()) {
      EXPECT_EQ(r._powerUpRewardText->GetText(), c.powerUp);
    }
    EXPECT_TRUE(game.Shown(r._claimRewardButton));
    EXPECT_EQ(r._claimRewardButtonText->GetText(), c.button);
    TournamentItem* own = game.panel->UserTournamentItem();
    if (c.withoutOwnRow) {
      EXPECT_EQ(own, nullptr);
      EXPECT_FALSE(game.Shown(r._tempTournamentItem)) << "no sticky row without an own row";
      // The checks that follow read the player's own row, which this case does not have.
      continue;
    }
    ASSERT_NE(own, nullptr);
    const TournamentItem::SceneReferences& row = own->GetSceneReferences();
    // Reads whichever prize the row shows, or an empty text if it shows none.
    const std::string shown = row._goldRewardParent->ActiveSelf()      ? row._goldRewardText->GetText()
                              : row._powerUpRewardParent->ActiveSelf() ? row._powerUpRewardText->GetText()
                                                                       : "";
    EXPECT_EQ(shown, c.ownRowPrize);
  }
}

// The claim goes to the backend, the popup's callback grants the prize, and then the panel loads
// again. "Next" takes the same route with an empty prize, because the player still has to leave
// the tournament.
TEST(TournamentPopupTest, ClaimGrantsThePrizeAndNextClaimsAndGrantsNothingThenThePanelReloads) {
  struct Case {
    const char* name;
    int stars;
    int gold, hints;
  } cases[] = {{"Claim: 1000 gold", 5000, 1000, 0},
               {"Claim: 5 hints", 975, 0, 5},
               {"Next", 5, 0, 0},
               {"both granted", 5000, 300, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentPopupGame game;
    // A one-entry table with 300 gold and 7 hints. The panel shows just the gold, but the grant
    // must include the hints.
    std::vector<Json> rewards = c.hints > 0 && c.gold > 0 ? std::vector<Json>{Hints(7, 300)} : RankTable();
    // Five stars mean rank 6, which would win five hints in the full table. A table of one entry
    // leaves that rank without a prize.
    if (c.stars == 5) rewards = {Gold(1000)};
    game.Place(c.stars, Rivals(5), rewards);
    game.End();
    ASSERT_NE(game.Open(), nullptr);
    // Read after opening and before the tap, so the differences below come from the claim.
    const int gold = game.w.user->GetGold();
    const int hints = game.Hints();
    // Includes the load made on opening; the reload has to go beyond it.
    const std::size_t loads = game.w.backend.RequestCount(kGetData);
    game.TapClaim();
    // This line is written for an empty prize too, so it marks the end of the grant in all four
    // cases.
    ASSERT_TRUE(game.w.StepUntil([&] { return game.SupportLines("Tournament Reward Claimed. Gold Reward: ") == 1; }));
    EXPECT_EQ(game.w.backend.RequestCount(kClaim), 1u);
    EXPECT_EQ(game.SupportLines("Tournament Reward Claim Response. Is Success: True - Is Popup Closed: False"), 1);
    EXPECT_EQ(game.SupportLines("Tournament Reward Claimed. Gold Reward: " + std::to_string(c.gold)), 1);
    EXPECT_EQ(game.w.user->GetGold(), gold + c.gold);
    EXPECT_EQ(game.Hints(), hints + c.hints);
    EXPECT_EQ(game.popup->EarnedTournamentReward().GoldRewardAmount, c.gold);
    EXPECT_FALSE(game.tournament->IsUserJoinedTournament()) << "the claim took the player out";
    // The reload: the player is in no running tournament, so the panel shows the running layout.
    ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.RequestCount(kGetData) > loads && !game.Preloader(); }));
    game.w.world.Step(2);
    // The claim button is gone after the reload, so the prize cannot be claimed a second time from
    // here.
    EXPECT_FALSE(game.Shown(game.R()._claimRewardButton));
    EXPECT_TRUE(game.CloseButton());
    ASSERT_TRUE(game.popups->IsPopupActive());
    game.popup->OnCloseButtonClicked();
    ASSERT_TRUE(game.StepUntilNoPopup());
    EXPECT_EQ(game.closes, 1);
    if (c.gold > 0) {
      // The gold is already booked, but the bar stays frozen until the coins have arrived. That
      // takes longer than other waits, hence the explicit limit.
      EXPECT_TRUE(game.w.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }, 600)) << "the coins flew in";
    }
  }
}

// A refusal must leave everything as it was: no gold, no warning, the player still in the
// tournament and the button usable.
TEST(TournamentPopupTest, ARefusedClaimOnlyLiftsThePreloaderAndTheButtonWorksAgain) {
  TournamentPopupGame game;
  game.Place(5000, Rivals(3));
  game.End();
  ASSERT_NE(game.Open(), nullptr);
  const int gold = game.w.user->GetGold();
  // Applies to one request, so the second tap gets the backend's ordinary answer.
  game.w.backend.ScriptNext(kClaim, BackendScript{.code = 85});
  game.TapClaim();
  ASSERT_TRUE(game.w.StepUntil([&] { return game.SupportLines("Is Success: False") == 1; }));
  game.w.world.Step(2);
  EXPECT_FALSE(game.Preloader());
  EXPECT_FALSE(game.Shown(game.R()._warning));
  EXPECT_TRUE(game.Shown(game.R()._claimRewardButton));
  EXPECT_EQ(game.w.user->GetGold(), gold);
  // Staying joined is what makes the second attempt possible; a claim without a record is refused
  // before any request.
  EXPECT_TRUE(game.tournament->IsUserJoinedTournament());
  game.TapClaim();
  ASSERT_TRUE(game.w.StepUntil([&] { return game.SupportLines("Tournament Reward Claimed. Gold Reward: 1000") == 1; }));
  // The prize is added once in total, although the claim was sent twice.
  EXPECT_EQ(game.w.user->GetGold(), gold + 1000);
}

// Opening runs in two steps, an upload of the user's data and then the load. A failure in either
// shows the same warning, but after a failed upload the load is not sent.
TEST(TournamentPopupTest, AFailedUploadOrLoadShowsTheWarningWithTheCloseButton) {
  struct Case {
    const char* name;
    // Called after Place, whose own get-data request would otherwise use up the scripted failure.
    std::function<void(TournamentPopupGame&)> fail;
    bool loads;  // the failure is the load's, after a good upload
  } cases[] = {
      {"load refused", [](TournamentPopupGame& g) { g.w.backend.ScriptNext(kGetData, BackendScript{.code = 5}); },
       true},
      {"load of the wrong types",
       [](TournamentPopupGame& g) {
         g.w.backend.ScriptNext(kGetData, BackendScript{.members = Json{{"tournament", "rows"}}});
       },
       true},
      {"upload fails",
       [](TournamentPopupGame& g) {
         // Without a pending change there would be nothing to upload and the scripted failure
         // would not be met.
         g.w.user->AddGold(5);  // a change waiting for the upload
         g.w.backend.ScriptNext("/app/updateUserData", BackendScript{.fault = testing_support::BackendFault::Http500});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentPopupGame game;
    game.Place(50, Rivals(3));
    c.fail(game);
    const std::size_t loads = game.w.backend.RequestCount(kGetData);
    // The steps of Open are repeated here because Open waits for a load request, which does not
    // come when the upload fails.
    testing_support::Tap(game.w.world,
                         engine::RectLayout::GetScreenCenter(game.Bar().GetGameObject()->GetRectTransform()));
    game.popup = testing_support::StepUntilPopupShown<TournamentPopup>(game.w.world);
    ASSERT_NE(game.popup, nullptr);
    game.panel = game.popup->GetGameObject()->GetComponentInChildren<PanelTournament>();
    ASSERT_TRUE(game.w.StepUntil([&] { return game.Shown(game.R()._warning); }));
    // Gives a load that should not happen the time to show up in the count below.
    game.w.world.Step(5);
    EXPECT_EQ(game.w.backend.RequestCount(kGetData), loads + (c.loads ? 1 : 0));
    EXPECT_FALSE(game.Preloader());
    EXPECT_EQ(game.R()._warningText->GetText(), "Server Error!\nTry Again Later");
    EXPECT_TRUE(game.CloseButton());
    EXPECT_EQ(game.Rows().size(), 0u);
    EXPECT_FALSE(game.Shown(game.R()._claimRewardButton));
    // The support line belongs to a successful load, not to the popup appearing.
    EXPECT_EQ(game.SupportLines("Tournament Popup Opened"), 0);
  }
}

// Without network the claim is dropped before it reaches the backend: the popup closes, a message
// takes its place and nothing is granted.
TEST(TournamentPopupTest, AClaimWithoutNetworkClosesToTheMessageAndTheBarHearsTheClose) {
  TournamentPopupGame game;
  game.Place(5000, Rivals(3));
  game.End();
  ASSERT_NE(game.Open(), nullptr);
  const int gold = game.w.user->GetGold();
  auto* reach = platform::SimulatedInternetReachability::Current();
  // Switched off after the panel has loaded, so the claim is the first thing to notice.
  reach->SetInternetReachability(platform::NetworkReachability::NotReachable);
  game.TapClaim();
  auto* message = testing_support::StepUntilPopupShown<MessagePopup>(game.w.world);
  // Switched back before the assertion, which may leave the test early and would otherwise leave
  // the simulated network off.
  reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(HasText(message->GetTransform(), "网络未连接!"));
  // The close has been reported by the time the message shows, and the final check makes sure that
  // it is not reported again.
  EXPECT_EQ(game.closes, 1);
  EXPECT_FALSE(game.Bar().IsTournamentPopupShowing()) << "the bar's flag went with the popup";
  game.w.world.Step(30);
  // The network has been back for thirty frames, so this also shows that the claim is not sent
  // later on its own.
  EXPECT_EQ(game.w.backend.RequestCount(kClaim), 0u);
  EXPECT_EQ(game.w.user->GetGold(), gold);
  EXPECT_EQ(game.closes, 1);
}

// The backend counts the prize as claimed even if the player leaves before the answer arrives, so
// the grant must not depend on the popup still being there.
TEST(TournamentPopupTest, AClaimAnsweredAfterTheBackKeyClosedThePopupStillGrantsAndTheCoinsFlyAtOnce) {
  TournamentPopupGame game;
  game.Place(995, Rivals(3));  // second: 500 gold
  game.End();
  ASSERT_NE(game.Open(), nullptr);
  const int gold = game.w.user->GetGold();
  game.w.backend.ScriptNext(kClaim, BackendScript{.held = true});
  game.TapClaim();
  // The claim has to be on its way before the popup closes; otherwise the back key would simply
  // prevent it.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  // The key is held down for one frame so that the game sees the press, then let go so that it
  // does not act again.
  engine::Input::PressKey(engine::KeyCode::Escape);
  game.w.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(game.closes, 1);
  EXPECT_FALSE(game.Bar().IsTournamentPopupShowing());
  game.w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(game.w.StepUntil([&] { return game.SupportLines("Tournament Reward Claimed. Gold Reward: 500") == 1; }));
  // Confirms that the answer really took the path without a popup.
  EXPECT_EQ(game.SupportLines("Is Success: True - Is Popup Closed: True"), 1);
  EXPECT_EQ(game.w.user->GetGold(), gold + 500);
  EXPECT_FALSE(game.tournament->IsUserJoinedTournament());
  // No close is left to wait for: the gold bar is not left frozen.
  game.w.world.Step(2);
  // With the popup open, the coins wait for its close. Here that has already happened, and a bar
  // still waiting for it would stay frozen.
  EXPECT_TRUE(game.w.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed(); }, 600));
  EXPECT_EQ(game.closes, 1);
}

// The ways to close run through different code: the popup's own button, the back key, and a close
// from outside by the bar. The callback must run once for each, since the bar uses it to clear its
// flag.
TEST(TournamentPopupTest, EveryCloseRunsTheCloseCallbackOnce) {
  struct Case {
    const char* name;
    std::function<void(TournamentPopupGame&)> close;
  } cases[] = {
      {"close button",
       [](TournamentPopupGame& g) {
         // An assertion inside a lambda leaves just the lambda; the checks after the call still
         // run and fail too if the popup stayed open.
         ASSERT_TRUE(testing_support::TapNamed(g.w.world, g.popup->GetGameObject(), "CloseButton"));
       }},
      {"back key",
       [](TournamentPopupGame& g) {
         engine::Input::PressKey(engine::KeyCode::Escape);
         g.w.world.Step();
         engine::Input::ReleaseKey(engine::KeyCode::Escape);
       }},
      {"the bar's countdown reaches 0",
       [](TournamentPopupGame& g) {
         TournamentDataDTO data = *g.w.user->GetTournamentData();
         // One second ahead, with 2.5 seconds of stepping to follow, so the countdown passes zero
         // while the popup is open.
         data.endTimestamp = g.w.registry->TimeController->GetServerUTCTimestamp() + 1;
         g.w.user->SetTournamentData(data);
         g.w.world.StepSeconds(2.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentPopupGame game;
    game.Place(50, Rivals(3));
    ASSERT_NE(game.Open(), nullptr);
    ASSERT_TRUE(game.Bar().IsTournamentPopupShowing());
    c.close(game);
    ASSERT_TRUE(game.StepUntilNoPopup());
    // Leaves time for the popup's destruction, which could report the close a second time.
    game.w.world.Step(5);
    EXPECT_EQ(game.closes, 1);
    EXPECT_FALSE(game.Bar().IsTournamentPopupShowing());
  }
}

// A late answer must stay with the panel that asked for it. If it reached the second panel, that
// one would list its rows again and log another opening.
TEST(TournamentPopupTest, TwoPanelsOpenedOneAfterTheOtherEachGetTheirOwnAnswer) {
  TournamentPopupGame game;
  game.Place(50, Rivals(3));
  // The first popup's load is held; it is closed and a second one opens and loads.
  game.w.backend.ScriptNext(kGetData, BackendScript{.held = true});
  testing_support::Tap(game.w.world,
                       engine::RectLayout::GetScreenCenter(game.Bar().GetGameObject()->GetRectTransform()));
  auto* first = testing_support::StepUntilPopupShown<TournamentPopup>(game.w.world);
  ASSERT_NE(first, nullptr);
  // The first request has to take the held script before the popup closes, so that the second
  // panel gets an ordinary answer.
  ASSERT_TRUE(game.w.StepUntil([&] { return game.w.backend.HeldAnswerCount() == 1; }));
  first->OnCloseButtonClicked();
  ASSERT_TRUE(game.StepUntilNoPopup());
  ASSERT_NE(game.Open(), nullptr);
  // Three rivals and the player; a second fill without clearing would give eight.
  EXPECT_EQ(game.Rows().size(), 4u);
  // Counted before the late answer is released, so any increase must come from that answer.
  const std::size_t opened = static_cast<std::size_t>(game.SupportLines("Tournament Popup Opened"));
  game.w.backend.ReleaseHeldAnswers();
  game.w.world.Step(30);
  // The condition is never true, so this waits out its full limit and gives the released answer
  // time to arrive.
  game.w.StepUntil([&] { return false; }, 30);
  EXPECT_EQ(static_cast<std::size_t>(game.SupportLines("Tournament Popup Opened")), opened)
      << "the first panel's late answer reaches no panel";
  EXPECT_EQ(game.Rows().size(), 4u);
}

}  // namespace
}  // namespace orvane
