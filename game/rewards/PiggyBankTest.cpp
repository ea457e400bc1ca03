/*
 * Checks the bank's fill rules, the popup that plays the coins in after a win, and the
 * controller's events, all inside a running game world. The fixture counts popup closes and sync
 * answers, and the tests compare those counters with the profile and the text on screen. The gold
 * is stored as the collect popup starts, while the shown number climbs later, so the two are
 * checked at different moments. Tests set the level first, because below level 5 the bank takes
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/SyncController.h"
#include "game/rewards/PiggyBankCollectPopup.h"
#include "game/rewards/PiggyBankCollectPopupArgs.h"
#include "game/rewards/PiggyBankController.h"
#include "game/rewards/PiggyBankPopup.h"
#include "testing/PopupTestSupport.h"

using namespace orvane;
using testing_support::GameWorld;

namespace {

class PiggyBankTest : public ::testing::Test {
 protected:
  // Success and failure feed the same counter, because the tests ask whether a sync was attempted
  // and not how it ended.
  void SetUp() override {
    ASSERT_TRUE(game.started);
    SyncController* sync = game.Registry().SyncController.Get();
    sync->OnSyncFail.Subscribe(sync, [this] { ++syncAnswers; });
    sync->OnSyncSuccess.Subscribe(sync, [this] { ++syncAnswers; });
  }
  PiggyBankController& PiggyBank() { return *game.Registry().PiggyBankController; }

  // The level course's collect popup after a win: only a close callback.
  PiggyBankCollectPopup* ShowCollect() {
    // The open callback is null; the close callback raises closed, which Counts uses as its stop
    // signal.
    game.Popups().ShowPiggyBankCollectPopup(std::make_shared<PiggyBankCollectPopupArgs>(nullptr, [this] { ++closed; }));
    return game.Active<PiggyBankCollectPopup>();
  }
  // The numbers the popup shows until it closes.
  std::vector<std::string> Counts(PiggyBankCollectPopup* popup) {
    auto* text = GameWorld::FindComponent<engine::Text>(popup, "TotalCollectedGold");
    std::vector<std::string> shown;
    game.world.StepUntil(
        [&] {
          // Tested before the label is read, because text belongs to the popup and must not be
          // touched once the popup has closed.
          if (closed > 0) return true;
          // Records a value when it differs from the last one, so a number that stays up for many
          // steps appears once in the list.
          if (shown.empty() || shown.back() != text->GetText()) shown.push_back(text->GetText());
          return false;
        },
        900);
    return shown;
  }

  GameWorld game;
  int closed = 0;
  int syncAnswers = 0;
};

TEST_F(PiggyBankTest, AWinFillsTheBankByTwoHundredUpToTwoThousandFromLevelFive) {
  struct Case {
    int level;
    int before;
    int after;
    bool flagged;
  };
  // Level 4 gets nothing and level 5 gets 200. 900 to 1100 crosses 1000 and sets the flag, 1000 to
  // 1200 does not, 1900 and 1850 both end at 2000 and set it, and a bank already at 2000 stays
  // silent.
  for (Case c : {Case{4, 0, 0, false}, Case{5, 0, 200, false}, Case{6, 900, 1100, true}, Case{6, 1000, 1200, false},
                 Case{6, 1900, 2000, true}, Case{6, 1850, 2000, true}, Case{6, 2000, 2000, false}}) {
    SCOPED_TRACE(c.before);
    game.User().SetUserLevel(c.level);
    game.User().SetPiggyBankCollectedGoldCount(c.before);
    // Reset for each case, or a flag set by an earlier one would hide a case that sets nothing.
    game.User().SetIsAutomaticPiggyBankShowAvailable(false);
    // The counter runs on over all the cases, so each compares it with its own starting value.
    const int answers = syncAnswers;
    PiggyBank().IncreasePiggyBankCollectedGoldCount();
    game.world.Step(2);
    EXPECT_EQ(game.User().GetPiggyBankCollectedGoldCount(), c.after);
    EXPECT_EQ(game.User().GetIsAutomaticPiggyBankShowAvailable(), c.flagged);
    // A flag set while the profile is not fully synced asks for an upload at once.
    EXPECT_EQ(syncAnswers > answers, c.flagged);
  }
  // The last case left 2000 in the bank, so the level alone decides: at 4 the bank is not full
  // despite the gold, and at 5 it is.
  game.User().SetUserLevel(4);
  EXPECT_FALSE(PiggyBank().IsPiggyBankAvailable());
  EXPECT_FALSE(PiggyBank().IsPiggyBankFull());
  game.User().SetUserLevel(5);
  EXPECT_TRUE(PiggyBank().IsPiggyBankFull());
  EXPECT_EQ(PiggyBank().GetAppropriatePiggyBankUnlockMinGold(), 1000);
  EXPECT_EQ(PiggyBank().GetAppropriatePiggyBankUnlockMaxGold(), 2000);
}

TEST_F(PiggyBankTest, TheCollectPopupCountsTheCoinsInAndStoresTheGoldAsItStarts) {
  game.User().SetUserLevel(6);
  game.User().SetPiggyBankCollectedGoldCount(900);
  PiggyBankCollectPopup* popup = ShowCollect();
  ASSERT_NE(popup, nullptr);
  // It fades in at full size.
  EXPECT_EQ(popup->GetTransform()->GetLocalScale(), engine::Vec3(1.0f));
  game.world.Step();
  // One step is enough for the profile to hold 900 + 200, well before the shown number gets there.
  EXPECT_EQ(game.User().GetPiggyBankCollectedGoldCount(), 1100);
  EXPECT_TRUE(game.User().GetIsAutomaticPiggyBankShowAvailable());
  // The 200 gold arrives on the label in five steps of 40, starting from the old amount.
  EXPECT_EQ(Counts(popup), (std::vector<std::string>{"900", "940", "980", "1020", "1060", "1100"}));
  EXPECT_EQ(closed, 1);
}

TEST_F(PiggyBankTest, TheCountReadsFullFromTwoThousand) {
  game.User().SetUserLevel(6);
  game.User().SetPiggyBankCollectedGoldCount(1900);
  PiggyBankCollectPopup* popup = ShowCollect();
  ASSERT_NE(popup, nullptr);
  game.world.Step();
  // After 1980 another 40 would pass 2000, so the label switches to the full text instead of a
  // number, though just 100 gold was added.
  EXPECT_EQ(Counts(popup), (std::vector<std::string>{"1900", "1940", "1980", "全满"}));
  EXPECT_EQ(game.User().GetPiggyBankCollectedGoldCount(), 2000);
}

TEST_F(PiggyBankTest, AFullBankTurnsSevenCoinsAwayAndClosesAtOnce) {
  game.User().SetUserLevel(9);
  game.User().SetPiggyBankCollectedGoldCount(2000);
  game.User().SetIsAutomaticPiggyBankShowAvailable(false);
  PiggyBankCollectPopup* popup = ShowCollect();
  ASSERT_NE(popup, nullptr);
  game.world.Step();
  EXPECT_EQ(GameWorld::FindComponent<engine::Text>(popup, "TotalCollectedGold")->GetText(), "全满");
  // Seven coins 0.2 s apart, each 1 s on its way: the popup closes when the seventh is done.
  game.world.StepSeconds(2.2);
  // The seventh coin starts after six gaps, at 1.2 s, and needs 1 s more, which makes 2.2 s; until
  // then the popup must not have closed.
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(game.StepUntilNoPopup(60));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game.User().GetPiggyBankCollectedGoldCount(), 2000);
  // A bank that was already full crosses no limit, so the flag stays down.
  EXPECT_FALSE(game.User().GetIsAutomaticPiggyBankShowAvailable());
}

TEST_F(PiggyBankTest, TheBackKeyDoesNotCutTheCollectShort) {
  game.User().SetUserLevel(6);
  PiggyBankCollectPopup* popup = ShowCollect();
  ASSERT_NE(popup, nullptr);
  // Long enough for the popup to be running, and well short of its end, so a close seen here could
  // come from the key alone.
  game.world.StepSeconds(0.3);
  engine::Input::PressKey(engine::KeyCode::Escape);
  game.world.Step();
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  game.world.Step();
  EXPECT_EQ(game.Active<PiggyBankCollectPopup>(), popup);
  EXPECT_EQ(closed, 0);
}

TEST_F(PiggyBankTest, ThePurchasePopupIsShownOnceAutomaticallyAndRelaysItsClose) {
  int popupClosed = 0;
  PiggyBank().OnPiggyBankPopupClose.Subscribe([&popupClosed] { ++popupClosed; });
  game.User().SetUserLevel(8);
  game.User().SetIsAutomaticPiggyBankShowAvailable(true);
  EXPECT_TRUE(PiggyBank().ShouldShowPiggyBankPopupAutomatic());
  // Any active popup holds the automatic one back, even with the flag still set.
  game.Popups().ShowNoGoldWarningPopup(std::make_shared<PopupArgs>());
  EXPECT_FALSE(PiggyBank().ShouldShowPiggyBankPopupAutomatic());
  // The warning popup and anything queued must go first, so that the next popup shown is the
  // purchase screen.
  game.Popups().CloseActivePopupImmediate(nullptr);
  game.Popups().ClearPopupQueue();
  PiggyBank().ShowPiggyBankPopupAutomatic();
  EXPECT_FALSE(game.User().GetIsAutomaticPiggyBankShowAvailable());
  EXPECT_EQ(game.CountSupportLines("ShowPiggyBankPopup"), 1);
  // The purchase screen's close (its close button) relays after the popup has gone.
  auto* screen = game.StepUntilShown<PiggyBankPopup>();
  ASSERT_NE(screen, nullptr);
  // Still 0 with the screen open: the event must come from the close, not from the showing.
  EXPECT_EQ(popupClosed, 0);
  ASSERT_TRUE(game.Tap(screen, "CloseButton"));
  ASSERT_TRUE(game.StepUntilNoPopup());
  EXPECT_EQ(popupClosed, 1);
}

TEST_F(PiggyBankTest, OnlyThePiggyBankProductCountsAsItsPurchase) {
  int purchased = 0;
  PiggyBank().OnPiggyBankPurchased.Subscribe([&purchased] { ++purchased; });
  auto& purchases = *game.Registry().PurchaseController;
  // The event is raised directly, without an order, so the product type is what decides whether
  // the controller passes it on.
  purchases.OnPurchaseItemSucceed.Invoke(ProductTypes::Gold500, "orvane.gold500", "t1", "r", "USD", 0.99, 0.99f, false);
  EXPECT_EQ(purchased, 0);
  purchases.OnPurchaseItemSucceed.Invoke(ProductTypes::PiggyBank, "orvane.piggybank", "t2", "r", "USD", 2.99, 2.99f,
                                         false);
  EXPECT_EQ(purchased, 1);
}

}  // namespace
