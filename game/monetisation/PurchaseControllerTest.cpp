/*
 * Drives the purchase service of a started game against a simulated payment channel, and checks
 * the player's gold, the events raised, the shop statistics and the support log. A test usually
 * scripts the channel's next outcome, calls BuyProduct and then steps the world, because an order
 * is answered during a step and not inside the call. A script therefore has to be set before the
 * purchase it is meant for. PurchaseEvents records what the service tells its listeners, and the
 * offline test lets a popup write into the same journal so that their relative order can be
 * compared. Table-driven cases build a new game per case where state must not carry over, and keep
 * one game where the carry-over is the point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/storage/Preferences.h"
#include "engine/text/NumberText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/CommonUtil.h"
#include "game/core/Popup.h"
#include "game/monetisation/SDKManager.h"
#include "game/profile/InAppOfferTypes.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using platform::SimulatedPayOutcome;
using testing_support::StartedGame;

namespace {

// What the purchase service told, in order, as short lines ("started Gold150", "failed Unknown",
// "succeed Gold150"), with the success arguments kept whole.
struct PurchaseEvents {
  // Holds the event's arguments by value, because the event passes its strings by reference and
  // the tests read them long after the call has returned.
  struct Success {
    ProductTypes productType;
    std::string productId, transactionId, receipt, currency;
    double amount;
    float priceInUsd;
    bool alreadyPurchased;
  };

  // The handlers capture this, and lines may point at the object's own vector, so a recorder must
  // stay where it was built and must outlive the last event raised. With an external journal
  // ownLines stays empty, while failures and successes are filled either way.
  explicit PurchaseEvents(PurchaseController& purchases, std::vector<std::string>* journal = nullptr)
      : lines(journal != nullptr ? journal : &ownLines) {
    purchases.OnPurchaseItemStarted.Subscribe(
        [this](ProductTypes type) { lines->push_back("started " + ToString(type)); });
    purchases.OnPurchaseItemFailed.Subscribe([this](PurchaseFailureTypes reason) {
      failures.push_back(reason);
      lines->push_back("failed " + ToString(reason));
    });
    purchases.OnPurchaseItemSucceed.Subscribe(
        [this](ProductTypes type, const std::string& id, const std::string& transaction, const std::string& receipt,
               const std::string& currency, double amount, float price, bool already) {
          // Aggregate initialisation goes by position, so this list must keep the field order of
          // Success. A swap among the four strings would still compile.
          successes.push_back({type, id, transaction, receipt, currency, amount, price, already});
          lines->push_back("succeed " + ToString(type));
        });
  }

  std::vector<std::string> ownLines;
  std::vector<std::string>* lines;
  std::vector<PurchaseFailureTypes> failures;
  std::vector<Success> successes;
};

// Buys the whole catalogue in one game, so the payer totals are checked as running sums after each
// purchase and not just at the end. The local sums start at 0, which relies on a new game's player
// having paid nothing.
TEST(PurchaseControllerTest, EveryCatalogueProductIsBoughtAndDeliveredWithItsRewardAndThePayerTotals) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  UserController& user = game.User();
  PurchaseEvents events(purchases);
  std::vector<PurchaseReward> claimed;
  game.Rewards().OnPurchaseRewardClaimed.Subscribe([&](const PurchaseReward& r) { claimed.push_back(r); });

  ASSERT_EQ(purchases.StoreProducts().size(), 24u);
  float paid = 0;
  float lifeTimeValue = 0;
  for (const StoreProduct& product : purchases.StoreProducts()) {
    SCOPED_TRACE(product.ProductName);
    // at() throws for a missing id, so a catalogue product without a purchase-table entry makes
    // the test fail here instead of being skipped.
    const PurchaseItem item = CommonUtil::PurchaseItems().at(product.ProductIdGoogle);
    // Worked out before the purchase, so the expectation cannot be influenced by what the delivery
    // changes on the player.
    const PurchaseReward expected = game.Rewards().CalculatePurchaseReward(product.ProductType);
    const int goldBefore = user.GetGold();
    const std::size_t claimedBefore = claimed.size();

    purchases.BuyProduct(product.ProductType);
    // Checked before any step: placing the order only marks it outstanding, and the reward has to
    // wait for the answer that the step below brings.
    EXPECT_TRUE(purchases.IsOrderOutstanding());
    EXPECT_EQ(claimed.size(), claimedBefore) << "nothing is delivered before the channel answers";
    game.world.Step(1);
    EXPECT_FALSE(purchases.IsOrderOutstanding());

    ASSERT_EQ(claimed.size(), claimedBefore + 1);
    EXPECT_EQ(claimed.back(), expected);
    EXPECT_EQ(user.GetGold() - goldBefore, expected.GoldRewardAmount);
    paid += item.Price;
    // The life-time value takes 70% of each price: a price of 6 adds 4.2. Both sums are kept in
    // float and added up in purchase order, which keeps their rounding close to that of the
    // player's own totals.
    lifeTimeValue += item.Price * 0.7f;
    EXPECT_FLOAT_EQ(user.GetTotalPaymentAmount(), paid);
    EXPECT_FLOAT_EQ(user.GetTotalLifeTimeValue(), lifeTimeValue);
    EXPECT_EQ(user.GetLastPurchaseTimestamp(), static_cast<int>(game.world.Clock().UtcNowSeconds()));

    ASSERT_FALSE(events.successes.empty());
    const PurchaseEvents::Success& success = events.successes.back();
    EXPECT_EQ(success.productType, product.ProductType);
    EXPECT_EQ(success.productId, product.ProductIdGoogle);
    EXPECT_EQ(success.transactionId, "");
    EXPECT_EQ(success.receipt, "");
    // The event's currency argument carries the pay code as text and not a currency, so Gold150
    // with pay code 10 reports "10".
    EXPECT_EQ(success.currency, std::to_string(item.Code));
    // The amount is expected to be the price's short decimal text read as a double, not the float
    // widened. For a price of 0.1f the text gives 0.1, while widening gives about 0.1000000015,
    // which EXPECT_DOUBLE_EQ would reject.
    EXPECT_DOUBLE_EQ(success.amount, engine::ParseDouble(engine::RoundTripText(item.Price)).value());
    EXPECT_FLOAT_EQ(success.priceInUsd, item.Price);
    EXPECT_FALSE(success.alreadyPurchased);
    // The events are counted by product name, so exactly one click and one finish per name also
    // requires the catalogue names to be distinct.
    EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_click", product.ProductName), 1);
    EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", product.ProductName), 1);
  }
  EXPECT_TRUE(events.failures.empty());
  EXPECT_TRUE(user.GetIsPayer());
  EXPECT_EQ(user.GetPurchasedProductTypes().size(), 24u);
  EXPECT_EQ(game.Payment().OrderedPayCodes().size(), 24u);
  // Click, start, then the finish after the answer.
  const auto& journal = game.Statistics().Journal();
  // Guards the two index accesses below. The first purchase must have left its click at index 0
  // and its finish at index 1.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(platform::SimulatedChannelStatisticsService::FormatEntry(journal[0]), "custom shop shop_click=150 Gold");
  EXPECT_EQ(platform::SimulatedChannelStatisticsService::FormatEntry(journal[1]), "custom shop shop_finish=150 Gold");
  EXPECT_EQ(events.ownLines.front(), "started Gold150");
  // All 24 lines show the initial wait of 0.25, since successes never lengthen it.
  EXPECT_EQ(game.SupportLinesContaining("[PurchaseController] Verification Success! Code: 0 - Waiting Time: 0.25"), 24);
  EXPECT_EQ(game.SupportLinesContaining("[PurchaseController] Claim Purchased Products!"), 24);
}

// The texts are looked up by the numeric value of the reason, so this pins the enum's values to
// the array's slots as well as the wording. Reordering either one alone breaks it.
TEST(PurchaseControllerTest, TheFailureMessagesAreTheFixedTexts) {
  StartedGame game;
  const auto& messages = game.Purchases().PurchaseFailureMessages;
  const std::pair<PurchaseFailureTypes, const char*> expected[] = {
      {PurchaseFailureTypes::PurchasingUnavailable, "订单无法处理，请稍候再试。"},
      {PurchaseFailureTypes::ExistingPurchasePending, "订单正在处理中，请稍候再试。"},
      {PurchaseFailureTypes::ProductUnavailable, "产品无法购买，请稍候再试。"},
      {PurchaseFailureTypes::SignatureInvalid, "签名无法识别，请稍候再试。"},
      {PurchaseFailureTypes::UserCancelled, "用户已取消订单。"},
      {PurchaseFailureTypes::PaymentDeclined, "请稍候再试!"},
      {PurchaseFailureTypes::DuplicateTransaction, "重复交易，请稍候再试。"},
      {PurchaseFailureTypes::Unknown, "网络未连接，请打开网络后重试。"},
  };
  for (const auto& [reason, text] : expected)
    EXPECT_EQ(messages.at(static_cast<std::size_t>(reason)), text) << ToString(reason);
}

// Each order starts from a fresh result code, so a cancel is always UserCancelled and a decline
// always PaymentDeclined, before and after other purchases.
TEST(PurchaseControllerTest, CancelAndDeclineFailWithTheirOwnReasonWhateverCameBefore) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  PurchaseEvents events(purchases);
  // One purchase of the sequence. An empty failure means the purchase must deliver; supportLine is
  // a part of the log line expected from it.
  struct Step {
    SimulatedPayOutcome outcome;
    std::optional<PurchaseFailureTypes> failure;
    const char* supportLine;
  };
  // clang-format off
  const Step steps[] = {
      {SimulatedPayOutcome::Cancel, PurchaseFailureTypes::UserCancelled, "Verification Fail! Error: InternalServerError - Waiting Time: 0.25"},
      {SimulatedPayOutcome::Decline, PurchaseFailureTypes::PaymentDeclined, "Verification Fail! Error: PaymentValidationFailed - Waiting Time: 0.5"},
      {SimulatedPayOutcome::Success, std::nullopt, "Verification Success! Code: 0 - Waiting Time: 1"},
      {SimulatedPayOutcome::Cancel, PurchaseFailureTypes::UserCancelled, "Verification Fail! Error: InternalServerError - Waiting Time: 0.25"},
      {SimulatedPayOutcome::Decline, PurchaseFailureTypes::PaymentDeclined, "Verification Fail! Error: PaymentValidationFailed - Waiting Time: 0.5"},
      {SimulatedPayOutcome::Cancel, PurchaseFailureTypes::UserCancelled, "Verification Fail! Error: InternalServerError - Waiting Time: 1"},
  };
  // clang-format on
  int expectedGold = game.User().GetGold();
  // All steps share one game, because the waiting time carries over. Each line logs the time
  // before it changes: a failure then doubles it and a success sets it back to 0.25. The steps
  // therefore log 0.25, 0.5, 1 (the success), then 0.25, 0.5, 1 again.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.supportLine);
    game.Payment().ScriptNextOutcome(step.outcome);
    const std::size_t failuresBefore = events.failures.size();
    purchases.BuyProduct(ProductTypes::Gold150);
    game.world.Step(1);
    if (step.failure) {
      ASSERT_EQ(events.failures.size(), failuresBefore + 1);
      EXPECT_EQ(events.failures.back(), *step.failure);
    } else {
      expectedGold += 150;
      EXPECT_EQ(events.failures.size(), failuresBefore);
    }
    EXPECT_EQ(game.User().GetGold(), expectedGold);
    // At least one, not exactly one, because steps four and five log the same text as steps one
    // and two. The exact counts are checked after the loop.
    EXPECT_GE(game.SupportLinesContaining(step.supportLine), 1);
    EXPECT_FALSE(purchases.IsOrderOutstanding());
  }
  // Steps one and four. The second match proves that the success between them reset the waiting
  // time; without the reset the fourth step would log 2.
  EXPECT_EQ(game.SupportLinesContaining(
                "ERROR [PurchaseController] Verification Fail! Error: InternalServerError - Waiting Time: 0.25"),
            2);
  EXPECT_EQ(game.SupportLinesContaining(
                "ERROR [PurchaseController] Verification Fail! Error: PaymentValidationFailed - Waiting Time: 0.5"),
            2);
  EXPECT_EQ(game.SupportLinesContaining("INFO [PurchaseController] Verification Success! Code: 0 - Waiting Time: 1"),
            1);
  EXPECT_EQ(game.SupportLinesContaining("Verification Fail! Error: InternalServerError - Waiting Time: 1"), 1);
  // Six orders were placed but one was paid, so cancelled and declined orders must not count as
  // finished.
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "150 Gold"), 1);
}

// Covers both ways a product can be unavailable: types that cannot be resolved to a product on
// sale, and Gold150, which keeps its catalogue entry but loses its price below.
TEST(PurchaseControllerTest, AProductWithoutCatalogueOrPriceEntryFailsAtOnceWithoutAnEventOrAnOrder) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  PurchaseEvents events(purchases);
  // PurchaseItems() hands out the table the controller reads, so the erased entry is missing for
  // BuyProduct as well.
  CommonUtil::PurchaseItems().erase("orvane.gold150");  // a catalogue entry without a price
  // clang-format off
  const ProductTypes unavailable[] = {
      ProductTypes::Goldfree,           ProductTypes::SubscriptionPackWeekly1, ProductTypes::SubscriptionPackMonthly1,
      ProductTypes::SubscriptionPackYearly1, ProductTypes::SubscriptionPackWeekly2, ProductTypes::SubscriptionPackMonthly2,
      ProductTypes::SubscriptionPackYearly2, ProductTypes::IncrementalOffer12, ProductTypes::IncrementalOffer13,
      ProductTypes::IncrementalOffer14, ProductTypes::IncrementalOffer15, ProductTypes::IncrementalOffer16,
      ProductTypes::IncrementalOffer17, ProductTypes::IncrementalOffer18, ProductTypes::Gold150,
  };
  // clang-format on
  for (const ProductTypes type : unavailable) {
    SCOPED_TRACE(ToString(type));
    const std::size_t before = events.ownLines.size();
    purchases.BuyProduct(type);
    // No step is taken before this check, so the failure must arrive inside BuyProduct. Exactly
    // one new line also rules out a "started" before it.
    ASSERT_EQ(events.ownLines.size(), before + 1);
    EXPECT_EQ(events.ownLines.back(), "failed ProductUnavailable");
  }
  EXPECT_EQ(game.Purchases().PurchaseFailureMessages[static_cast<int>(PurchaseFailureTypes::ProductUnavailable)],
            "产品无法购买，请稍候再试。");
  // Gives an order placed by mistake the time to be answered, so that the empty journal below
  // rules out a late "shop_finish" as well as a click.
  game.world.Step(2);
  EXPECT_TRUE(game.Statistics().Journal().empty());
  EXPECT_TRUE(game.Payment().OrderedPayCodes().empty());
  EXPECT_FALSE(purchases.IsOrderOutstanding());
}

// One order at a time: a second one is refused while the first waits for its answer, and answers
// that no order waits for (a repeated answer, another pay code) are ignored.
TEST(PurchaseControllerTest, OneOrderAtATimeAndOnlyItsOwnAnswerCounts) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  PurchaseEvents events(purchases);
  const int gold = game.User().GetGold();

  // Pending leaves the order without an answer until CompletePending is called, which keeps it
  // outstanding across the steps.
  game.Payment().ScriptNextOutcome(SimulatedPayOutcome::Pending);
  purchases.BuyProduct(ProductTypes::Gold150);
  game.world.Step(2);
  ASSERT_TRUE(purchases.IsOrderOutstanding());
  purchases.BuyProduct(ProductTypes::Gold500);
  // The refused purchase raises its failure without a "started" of its own. The order list and the
  // click count below confirm that it was turned away before it reached the channel or the
  // statistics.
  EXPECT_EQ(events.ownLines, (std::vector<std::string>{"started Gold150", "failed ExistingPurchasePending"}));
  EXPECT_EQ(game.Payment().OrderedPayCodes(), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_click", "500 Gold"), 0);

  // An answer for another code leaves the order waiting.
  SDKManager::OnPaySuccess(1, 15, "");
  EXPECT_TRUE(purchases.IsOrderOutstanding());
  EXPECT_EQ(game.User().GetGold(), gold);
  // The ignored answer leaves a trace: one warning that names its pay code.
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "for pay code 15, which no order waits for"), 1);

  ASSERT_TRUE(game.Payment().CompletePending(platform::ChannelPayStatus::Success));
  game.world.Step(1);
  EXPECT_EQ(game.User().GetGold(), gold + 150);
  EXPECT_FALSE(purchases.IsOrderOutstanding());
  // The same answer again, with no order waiting: ignored.
  SDKManager::OnPaySuccess(1, 10, "");
  EXPECT_EQ(game.User().GetGold(), gold + 150);

  // A duplicated answer delivers once.
  game.Payment().ScriptNextOutcome(SimulatedPayOutcome::Duplicate);
  purchases.BuyProduct(ProductTypes::Gold500);
  game.world.Step(1);
  // 150 from the first order and 500 from this one. Delivering the duplicate too would give 1150.
  EXPECT_EQ(game.User().GetGold(), gold + 650);
  EXPECT_EQ(events.successes.size(), 2u);
  EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "500 Gold"), 1);
  // The one failure is the refusal at the start; none of the ignored answers may raise another.
  EXPECT_EQ(events.failures.size(), 1u);
}

// An order whose answer never comes locks the store only until its time-out (120 s of real time,
// or the setting): then a second purchase succeeds, the lost-order check runs again at the next
// menu start, and the first order, answered late, is delivered once.
TEST(PurchaseControllerTest, AnUnansweredOrderIsReleasedAfterItsTimeOutAndALateAnswerDeliversItOnce) {
  struct Case {
    const char* setting;  // null: the default
    double timeoutSeconds;
  };
  // The second case proves that the setting is really read: with the default still in force, its
  // order would be outstanding long after 5 seconds.
  for (const Case& c : {Case{nullptr, 120.0}, Case{"5", 5.0}}) {
    SCOPED_TRACE(c.setting ? c.setting : "default");
    // Set before the game is built, so the override is in place whenever the controller reads it.
    if (c.setting) engine::Settings::Override(PurchaseController::kPayAnswerTimeoutSetting, c.setting);
    StartedGame game;
    PurchaseController& purchases = game.Purchases();
    PurchaseEvents events(purchases);
    const int gold = game.User().GetGold();
    // Starting the game may already have asked for lost orders, so the check at the end compares
    // against this count and not against zero.
    const int lostChecks = game.Payment().LostPayCodesRequestCount();

    game.Payment().ScriptNextOutcome(SimulatedPayOutcome::Pending);
    purchases.BuyProduct(ProductTypes::Gold150);
    // Stops one second short of the time-out, at 119 s or 4 s, where the order must still block a
    // second purchase.
    game.world.StepSeconds(c.timeoutSeconds - 1, 0.25);
    ASSERT_TRUE(purchases.IsOrderOutstanding());
    purchases.BuyProduct(ProductTypes::Gold500);
    EXPECT_EQ(events.ownLines, (std::vector<std::string>{"started Gold150", "failed ExistingPurchasePending"}));

    // Carries the clock to 120.5 s or 5.5 s, just past the time-out. Update releases the order, so
    // time has to pass in steps for it to happen.
    game.world.StepSeconds(1.5, 0.25);
    EXPECT_FALSE(purchases.IsOrderOutstanding()) << "released after its time-out";
    // Both failures are ExistingPurchasePending: the first refused the Gold500 purchase, the
    // second tells of the release of Gold150.
    EXPECT_EQ(events.failures.size(), 2u) << "the waiting screen hears that the order is still being processed";
    // While this flag is false the next menu start asks the channel for lost orders again, which
    // the request count below confirms.
    EXPECT_FALSE(SDKManager::LostOrderDealed());

    // The Pending script was used up by the first order, so this one is answered normally although
    // Gold150 is still open at the channel.
    purchases.BuyProduct(ProductTypes::Gold500);
    game.world.Step(2);
    EXPECT_EQ(game.User().GetGold(), gold + 500);
    ASSERT_EQ(events.successes.size(), 1u);

    // The first order's answer, late: delivered once, a repeat of it ignored.
    ASSERT_TRUE(game.Payment().CompletePending(platform::ChannelPayStatus::Success));
    game.world.Step(2);
    // By now the late answer has delivered and the released order is forgotten, so this repeat
    // finds neither an outstanding nor a released order of code 10.
    SDKManager::OnPaySuccess(platform::ChannelPayStatus::Success, 10, "");
    game.world.Step(2);
    EXPECT_EQ(game.User().GetGold(), gold + 650);
    EXPECT_EQ(events.successes.size(), 2u);
    EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_finish", "150 Gold"), 1);

    ASSERT_TRUE(game.OpenMenuAgain());
    EXPECT_EQ(game.Payment().LostPayCodesRequestCount(), lostChecks + 1) << "the lost orders are checked again";
    // The repeated lost-order check must not deliver again what the late answer has already
    // delivered.
    EXPECT_EQ(game.User().GetGold(), gold + 650);
    // Overrides outlive the game object, so they are cleared to let whatever runs next start from
    // the default time-out.
    engine::Settings::ClearOverrides();
  }
}

// A handler of the outcome may buy again at once: the order is over before it is told.
TEST(PurchaseControllerTest, AFailureHandlerMayBuyAgain) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  bool retried = false;
  purchases.OnPurchaseItemFailed.Subscribe([&](PurchaseFailureTypes) {
    // The handler hears every failure, including one of its own retry. Without this guard a retry
    // that fails would buy again without end.
    if (retried) return;
    retried = true;
    purchases.BuyProduct(ProductTypes::Gold1000);
  });
  const int gold = game.User().GetGold();
  game.Payment().ScriptNextOutcome(SimulatedPayOutcome::Cancel);
  purchases.BuyProduct(ProductTypes::Gold150);
  // Enough steps for two answers in a row: the cancel, whose handler places the second order, and
  // then that order's success.
  game.world.Step(3);
  EXPECT_EQ(game.User().GetGold(), gold + 1000);
  // Both orders reached the channel. Had the first still been outstanding when its failure was
  // told, code 20 would be missing.
  EXPECT_EQ(game.Payment().OrderedPayCodes(), (std::vector<std::int32_t>{10, 20}));
}

// A popup kind of these tests: its close action closes it with its record's continuation; its
// variants keep the overlay and queue another popup (as the store opened from the continue popup
// does), or ignore the close action.
enum class CloseKind { Closes, ClosesAndQueuesAnother, IgnoresClose };
// Popups are created from a prefab and cannot be handed the journal, so the running test lends it
// through this pointer. It must be set before a ClosesAndQueuesAnother popup closes, because that
// continuation dereferences it unchecked.
std::vector<std::string>* gPopupJournal = nullptr;

// Carries the close behaviour along with the usual popup record, so one prefab serves all three
// kinds.
struct PurchaseTestPopupArgs : PopupArgs {
  using PopupArgs::PopupArgs;
  std::string Title;
  CloseKind Kind = CloseKind::Closes;
};

class PurchaseTestPopup : public Popup {
 public:
  // Arguments of another type leave _args null, and the close action then does nothing, just as
  // for IgnoresClose.
  void ArrangePopup(std::shared_ptr<PopupArgs> popupArgs) override {
    _args = std::dynamic_pointer_cast<PurchaseTestPopupArgs>(popupArgs);
  }
  void OnCloseButtonClicked() override {
    if (!_args || _args->Kind == CloseKind::IgnoresClose) return;
    if (_args->Kind == CloseKind::Closes) {
      // Passes on the record's own continuation, which is what writes "store closed" in the
      // offline test.
      ClosePopup(true, _args->OnPopupClose);
      return;
    }
    // This path does not run the record's OnPopupClose, so "store closed" is not expected for this
    // kind. The false keeps the overlay on for the popup queued next.
    ClosePopup(false, [] {
      gPopupJournal->push_back("queue continue");
      // The queued popup keeps the default kind Closes and has no continuation, so it adds no
      // journal line of its own.
      auto next = std::make_shared<PurchaseTestPopupArgs>(nullptr, nullptr);
      next->Title = "continue";
      next->PopupPrefab = "Popups/PurchaseTestPopup";
      ControllerManager::Instance()->PopupController->AddPopupToQueue(next);
    });
  }

 private:
  std::shared_ptr<PurchaseTestPopupArgs> _args;
};

TEST(PurchaseControllerTest, OfflineTheActivePopupClosesItsOwnWayAndThenUnknownFollows) {
  const CloseKind kinds[] = {CloseKind::Closes, CloseKind::ClosesAndQueuesAnother, CloseKind::IgnoresClose};
  for (const CloseKind kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    StartedGame game;
    std::vector<std::string> journal;
    gPopupJournal = &journal;
    engine::Resources::RegisterPrefab("Popups/PurchaseTestPopup", [](engine::GameObject& root) {
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<PurchaseTestPopup>();
    });
    PurchaseController& purchases = game.Purchases();
    // The recorder and the popup continuations write to the same journal, which makes the order of
    // close and failure visible in one list.
    PurchaseEvents events(purchases, &journal);
    platform::SimulatedInternetReachability::Current()->SetInternetReachability(
        platform::NetworkReachability::NotReachable);

    auto args = std::make_shared<PurchaseTestPopupArgs>(nullptr, [&journal] { journal.push_back("store closed"); });
    args->Title = "store";
    args->Kind = kind;
    args->PopupPrefab = "Popups/PurchaseTestPopup";
    game.Popups().AddPopupToQueue(args);
    // Gives the popup controller time to bring the queued popup up, since the purchase must find
    // it active.
    game.world.Step(30);
    ASSERT_TRUE(game.Popups().IsPopupActive());
    // Kept only to compare addresses later; it is not dereferenced, as the popup may be gone by
    // then.
    Popup* store = game.Popups().GetCurrentActivePopup();

    purchases.BuyProduct(ProductTypes::Gold150);
    EXPECT_EQ(journal, (std::vector<std::string>{"started Gold150"})) << "the failure waits for the close";
    game.world.StepSeconds(0.5);

    // The close's own line must come before the failure. IgnoresClose adds no line, yet the
    // failure still has to follow, so a popup that does not react cannot hold it back.
    std::vector<std::string> expected = {"started Gold150"};
    if (kind == CloseKind::Closes) expected.push_back("store closed");
    if (kind == CloseKind::ClosesAndQueuesAnother) expected.push_back("queue continue");
    expected.push_back("failed Unknown");
    EXPECT_EQ(journal, expected);
    // Going offline does not suppress the click: it is counted although no order is placed.
    EXPECT_EQ(game.Statistics().CountCustomEvents("shop", "shop_click", "150 Gold"), 1);
    EXPECT_TRUE(game.Payment().OrderedPayCodes().empty());
    // Holds for IgnoresClose too, so the store popup has to leave the screen even when its close
    // action does nothing.
    EXPECT_NE(game.Popups().GetCurrentActivePopup(), store);
    const bool overlayOn = game.Popups().GetSceneReferences()._darkImage->GetGameObject()->ActiveSelf();
    if (kind == CloseKind::ClosesAndQueuesAnother) {
      EXPECT_TRUE(game.Popups().IsPopupActive()) << "back at the continue popup";
      EXPECT_TRUE(overlayOn);
    } else {
      EXPECT_FALSE(game.Popups().IsPopupActive());
      EXPECT_FALSE(overlayOn) << "nothing is queued, so the overlay goes off";
    }
    gPopupJournal = nullptr;
  }
}

// With no popup to close there is nothing to wait for, so both lines are expected straight after
// the call, without a step.
TEST(PurchaseControllerTest, OfflineWithoutAPopupUnknownComesAtOnce) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  PurchaseEvents events(purchases);
  platform::SimulatedInternetReachability::Current()->SetInternetReachability(
      platform::NetworkReachability::NotReachable);
  purchases.BuyProduct(ProductTypes::Gold500);
  EXPECT_EQ(events.ownLines, (std::vector<std::string>{"started Gold500", "failed Unknown"}));
  EXPECT_EQ(purchases.PurchaseFailureMessages[static_cast<int>(PurchaseFailureTypes::Unknown)],
            "网络未连接，请打开网络后重试。");
  EXPECT_TRUE(game.Payment().OrderedPayCodes().empty());
}

TEST(PurchaseControllerTest, PriceLabelsAndCatalogueLookups) {
  StartedGame game;
  const PurchaseController& purchases = game.Purchases();
  EXPECT_EQ(purchases.GetProductPriceString("orvane.gold150"), "¥6");
  // The label is built from the table on each call, so a changed price shows at once, with just
  // the decimals it needs.
  CommonUtil::PurchaseItems().at("orvane.gold150").Price = 6.5f;
  EXPECT_EQ(purchases.GetProductPriceString("orvane.gold150"), "¥6.5");
  EXPECT_EQ(purchases.GetProductPriceString("orvane.subscriptionweekly1"), "");
  ASSERT_NE(purchases.FindStoreProductFromProductId("orvane.gold150"), nullptr);
  EXPECT_EQ(purchases.FindStoreProductFromProductId("orvane.gold150")->ProductType, ProductTypes::Gold150);
  // The lookup is case-sensitive: one capital letter is enough for no match.
  EXPECT_EQ(purchases.FindStoreProductFromProductId("orvane.Gold150"), nullptr);
  const StoreProduct* removeAds = purchases.FindStoreProduct(ProductTypes::RemoveAds);
  ASSERT_NE(removeAds, nullptr);
  EXPECT_EQ(removeAds->StoreProductType, StoreProductTypes::NonConsumable);
  EXPECT_EQ(removeAds->GetAppropriateProductId(), "orvane.removeads");
  EXPECT_TRUE(purchases.IsInitialized());
  // Starts as true so that a false afterwards proves the callback was called, and called before
  // RestorePurchases returned.
  bool restored = true;
  game.Purchases().RestorePurchases([&](bool ok) { restored = ok; });
  EXPECT_FALSE(restored);
}

// The purchases build on one another in one game, so each check has to stand before the next
// purchase changes the state.
TEST(PurchaseControllerTest, TheOffersBoughtAreRecorded) {
  StartedGame game;
  PurchaseController& purchases = game.Purchases();
  UserController& user = game.User();
  auto buy = [&](ProductTypes type) {
    purchases.BuyProduct(type);
    game.world.Step(1);
  };
  buy(ProductTypes::RemoveAds);
  EXPECT_EQ(engine::Preferences::GetInt("RemoveAdsOffer"), 1);
  EXPECT_FALSE(engine::Preferences::HasKey("StarterOffer"));
  // The plain RemoveAds product sets the preference key but does not count as an in-app offer,
  // unlike RemoveAdsOffer further down.
  EXPECT_EQ(user.GetCurrentInAppOfferType(), InAppOfferTypes::None);
  buy(ProductTypes::BeginnerBundle);
  EXPECT_EQ(engine::Preferences::GetInt("StarterOffer"), 1);
  EXPECT_EQ(user.GetCurrentInAppOfferType(), InAppOfferTypes::StarterOffer);
  buy(ProductTypes::RemoveAdsOffer);
  // The current offer type holds just the latest offer, so it moves on from StarterOffer here,
  // while the bundle itself stays recorded as bought, as the last check shows.
  EXPECT_EQ(user.GetCurrentInAppOfferType(), InAppOfferTypes::RemoveAdsOffer);
  EXPECT_TRUE(user.IsAdsRemoved());
  EXPECT_TRUE(user.IsBeginnerBundlePurchased());
}

}  // namespace
