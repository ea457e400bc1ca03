// The gold-help popup at the start of the menu, through the shipped game against the fake
// backend: the claim with its fly-in, closing without a claim, and a lost claim that must not pay
// the same gold twice once a merge brings the backend's count back.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/teams/screens/GoldHelpPopup.h"
#include "game/teams/screens/TeamEventTestSupport.h"

namespace orvane {
namespace {

using testing_support::BackendFault;
using testing_support::BackendScript;
using testing_support::FakeTeamEvent;
using testing_support::TeamEventGame;

constexpr const char* kClaim = "/app/claimWaitingGoldHelp";

// Opens the menu with `waiting` gold of help and steps until the gold-help popup is up, closing
// the automatic popup queued before it; null when it never comes.
GoldHelpPopup* OpenMenuWithGoldHelp(TeamEventGame& game, int waiting) {
  game.w.user->SetWaitingGoldHelpCount(waiting);
  EXPECT_TRUE(game.OpenMenu());
  for (int frame = 0; frame < 1200; ++frame) {
    Popup* active = game.Popups().GetCurrentActivePopup();
    if (auto* popup = dynamic_cast<GoldHelpPopup*>(active)) {
      game.w.world.StepSeconds(0.4);
      return popup;
    }
    if (active != nullptr && !active->IsPopupAlreadyClosed()) game.Popups().CloseActivePopup(true, nullptr);
    if (active == nullptr && !game.Popups().IsPopupActive() && frame > 60) return nullptr;
    game.w.world.Step();
  }
  return nullptr;
}

engine::Button* ClaimButton(GoldHelpPopup* popup) { return popup->GetSceneReferences()._claimGoldHelpButton.Get(); }

TEST(GoldHelpPopupTest, TheClaimAddsTheGoldWithItsFlyInAndSendsTheClaim) {
  TeamEventGame game(FakeTeamEvent{}, /*inTeam=*/false);
  GoldHelpPopup* popup = OpenMenuWithGoldHelp(game, 25);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetSceneReferences()._goldHelpText->GetText(), "25");
  const int gold = game.w.user->GetGold();
  const std::string shown = game.GoldBar().GetSceneReferences()._goldAmountText->GetText();
  const std::size_t claims = game.Requests(kClaim);
  game.Tap(ClaimButton(popup));
  EXPECT_EQ(game.w.user->GetWaitingGoldHelpCount(), 0);
  EXPECT_EQ(game.w.user->GetGold(), gold + 25);
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), shown) << "frozen until the coins land";
  ASSERT_TRUE(game.StepUntilNoPopup());
  ASSERT_TRUE(game.WaitFor(kClaim, claims + 1));
  ASSERT_TRUE(
      game.w.StepUntil([&] { return !game.GoldBar().IsGoldBarFreezed() && !game.GoldBar().IsCollectRunning(); }));
  EXPECT_EQ(game.GoldBar().GetSceneReferences()._goldAmountText->GetText(), std::to_string(gold + 25));
  EXPECT_FALSE(engine::Preferences::HasKey(MenuSceneController::kUnconfirmedGoldHelpClaimKey))
      << "the backend confirmed the claim";
}

TEST(GoldHelpPopupTest, ClosingWithoutAClaimKeepsTheGoldForTheNextStartOfTheMenu) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    TeamEventGame game(FakeTeamEvent{}, /*inTeam=*/false);
    GoldHelpPopup* popup = OpenMenuWithGoldHelp(game, 25);
    ASSERT_NE(popup, nullptr);
    const int gold = game.w.user->GetGold();
    const std::size_t claims = game.Requests(kClaim);
    if (backKey) {
      game.PressBack();
    } else {
      game.Tap(popup->GetTransform()->Find("CloseButton")->GetGameObject()->GetComponent<engine::Button>());
    }
    ASSERT_TRUE(game.StepUntilNoPopup());
    game.Settle();
    EXPECT_EQ(game.w.user->GetWaitingGoldHelpCount(), 25);
    EXPECT_EQ(game.w.user->GetGold(), gold);
    EXPECT_EQ(game.Requests(kClaim), claims);
    EXPECT_NE(OpenMenuWithGoldHelp(game, game.w.user->GetWaitingGoldHelpCount()), nullptr) << "it comes back";
  }
}

TEST(GoldHelpPopupTest, ALostClaimIsSentAgainAndTheGoldAMergeBringsBackIsNotPaidTwice) {
  TeamEventGame game(FakeTeamEvent{}, /*inTeam=*/false);
  GoldHelpPopup* popup = OpenMenuWithGoldHelp(game, 25);
  ASSERT_NE(popup, nullptr);
  const int gold = game.w.user->GetGold();
  const std::size_t claims = game.Requests(kClaim);
  game.w.backend.ScriptNext(kClaim, BackendScript{.fault = BackendFault::Http500});
  game.Tap(ClaimButton(popup));
  ASSERT_TRUE(game.WaitFor(kClaim, claims + 1));
  EXPECT_EQ(game.w.user->GetGold(), gold + 25);
  EXPECT_EQ(engine::Preferences::GetInt(MenuSceneController::kUnconfirmedGoldHelpClaimKey), 25);

  // The backend still holds the 25 and a merge brings them back, with 10 more sent meanwhile: the
  // menu offers only the 10 and sends the claim again.
  GoldHelpPopup* again = OpenMenuWithGoldHelp(game, 35);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetSceneReferences()._goldHelpText->GetText(), "10");
  ASSERT_TRUE(game.WaitFor(kClaim, claims + 2));
  EXPECT_FALSE(engine::Preferences::HasKey(MenuSceneController::kUnconfirmedGoldHelpClaimKey));
  game.Tap(ClaimButton(again));
  ASSERT_TRUE(game.WaitFor(kClaim, claims + 3));
  EXPECT_EQ(game.w.user->GetGold(), gold + 35) << "25 once, then 10";

  // Nothing waits any more: the next start shows no popup and sends no claim.
  EXPECT_EQ(OpenMenuWithGoldHelp(game, 0), nullptr);
  game.Settle();
  EXPECT_EQ(game.Requests(kClaim), claims + 3);
  EXPECT_EQ(game.w.user->GetGold(), gold + 35);
}

}  // namespace
}  // namespace orvane
