/*
 * Drives the purchase controller's store path against a simulated store and a scripted backend. A
 * test reports a product to the store; the controller checks the report, queues it, posts the
 * receipt for verification and then delivers, refuses or retries according to the answer.
 * StoreWorld records the controller's events, which the tests compare with the store's
 * confirmations, the requests the backend received and the player's gold. Backend answers are
 * scripted before the report that uses them, and a test waits for a request before it waits for
 * the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/crypto/Base64.h"
#include "game/core/SupportLogController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "platform/device/SimulatedInternetReachability.h"
#include "platform/store/SimulatedStorePurchasingService.h"
#include "testing/BackendTestSupport.h"

using namespace orvane;
using platform::StoreProductInfo;
using testing_support::BackendFault;
using testing_support::BackendScript;

namespace {

constexpr const char* kVerify = "/payment/verifyPayment";
// The payload text is distinctive, so a test can search the support log for it and show that the
// receipt was not written there.
constexpr const char* kReceipt = "{\"Store\":\"GooglePlay\",\"Payload\":\"receipt-of-gold-150\"}";

// The defaults describe a report that reaches verification; a test changes one property to make it
// fail. The transaction id is built from the product id, so reports of two different products
// never share one.
StoreProductInfo Product(const std::string& id = "orvane.gold150", bool receipt = true, bool available = true) {
  StoreProductInfo p;
  p.productId = id;
  p.availableToPurchase = available;
  p.hasReceipt = receipt;
  p.receipt = receipt ? kReceipt : "";
  p.transactionId = "GPA.0001-" + id;
  p.isoCurrencyCode = "EUR";
  p.localizedPrice = 1.99;
  return p;
}

// The shipped game in its menu with the fake backend on loopback and the store path started on the
// simulated Google Play store, as the store's initialisation would start it.
class StoreWorld : public testing_support::ShippedGameWorld {
 public:
  StoreWorld() {
    purchases = registry->PurchaseController.Get();
    store = platform::SimulatedStorePurchasingService::Current();
    // Both handlers are attached before StartStorePath, so an event raised during the start would
    // be recorded too. They capture this, so the world must stay where it was built.
    purchases->OnPurchaseItemFailed.Subscribe(
        [this](PurchaseFailureTypes reason) { events.push_back("failed " + ToString(reason)); });
    // Each event becomes one line of text, which lets a test compare the whole list and so catch
    // extra, missing or reordered events. The price goes to its own list to be compared as a
    // number.
    purchases->OnPurchaseItemSucceed.Subscribe([this](ProductTypes type, const std::string& id, const std::string&,
                                                      const std::string&, const std::string&, double, float price,
                                                      bool already) {
      events.push_back("succeed " + ToString(type) + " " + id + (already ? " already" : ""));
      prices.push_back(price);
    });
    purchases->StartStorePath(PurchaseController::AppStore::GooglePlay);
  }
  std::size_t Requests() const { return backend.Exchanges(kVerify).size(); }
  // Satisfied by n or more requests, so a test that needs an exact count checks Requests() as
  // well.
  bool WaitForRequests(std::size_t n) {
    return StepUntil([&] { return Requests() >= n; });
  }
  // Steps until the verification in flight has answered.
  bool WaitForAnswer() {
    // This is true at once when nothing is being verified. Call WaitForRequests first, or the wait
    // can end before the verification has begun.
    return StepUntil([&] { return !purchases->IsVerifying(); });
  }

  PurchaseController* purchases = nullptr;
  platform::SimulatedStorePurchasingService* store = nullptr;
  std::vector<std::string> events;
  std::vector<float> prices;
};

// Each failing row breaks one condition only, so the expected text shows which check refused the
// purchase. The number 9999 is cast to a product type to get past the connection and token checks
// with a product the catalogue does not hold.
TEST(StorePurchasePathTest, ThePrePurchaseChecksByTable) {
  StoreWorld w;
  ASSERT_NE(w.store, nullptr);
  auto* reach = platform::SimulatedInternetReachability::Current();
  ASSERT_NE(reach, nullptr);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    ProductTypes type;
    bool passes;
    const char* text;
    const char* event;
  };
  const std::string token = w.user->Token;
  const std::vector<Case> cases = {
      {"gold pack", [] {}, ProductTypes::Gold150, true, "", ""},
      {"offline", [reach] { reach->SetInternetReachability(platform::NetworkReachability::NotReachable); },
       ProductTypes::Gold150, false, "CheckBuyRequirements -> No Internet Connection!", "failed PurchasingUnavailable"},
      {"no token", [&w] { w.user->Token.clear(); }, ProductTypes::Gold150, false, "CheckBuyRequirements -> No Token!",
       "failed PurchasingUnavailable"},
      {"not in the catalogue", [] {}, static_cast<ProductTypes>(9999), false,
       "CheckBuyRequirements -> Invalid Product Type!", "failed ProductUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one world, so the connection and token are restored before each row. Without
    // this the offline row would also make the later rows fail. The recorded lines are cleared
    // after that and before arrange, so they belong to this row.
    reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    w.user->Token = token;
    w.events.clear();
    w.supportLines.clear();
    c.arrange();
    EXPECT_EQ(w.purchases->CheckBuyRequirements(c.type), c.passes);
    if (c.passes) {
      EXPECT_TRUE(w.events.empty());
    } else {
      EXPECT_EQ(w.events, (std::vector<std::string>{c.event}));
      EXPECT_TRUE(w.HasSupportLine(c.text));
    }
  }
  reach->SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  w.user->Token = token;
  // The counter covers every row above, including the refused ones.
  EXPECT_EQ(w.store->SubscriptionInfoQueries(), 0) << "a gold pack never asks the store";
  EXPECT_FALSE(w.purchases->IsSubscriptionProduct(ProductTypes::Gold150));
  EXPECT_FALSE(w.purchases->GetSubscriptionInfo(ProductTypes::Gold150).has_value());
}

TEST(StorePurchasePathTest, AFinishedChannelPurchaseDoesNotBlockTheStoreChecks) {
  StoreWorld w;
  w.purchases->BuyProduct(ProductTypes::Gold150);  // the simulated channel pays at once
  ASSERT_TRUE(w.StepUntil([&] { return !w.purchases->IsOrderOutstanding(); }));
  // Events of the first purchase are dropped, so the empty list below speaks for the second check
  // alone.
  w.events.clear();
  EXPECT_TRUE(w.purchases->CheckBuyRequirements(ProductTypes::Gold500));
  EXPECT_TRUE(w.events.empty());
}

// A report that fails these local checks is refused inside ReportPurchase: the event is already
// there when the call returns, with no stepping in between.
TEST(StorePurchasePathTest, ReportsThatCannotBeVerifiedFailAtOnceWithoutARequest) {
  struct Case {
    StoreProductInfo product;
    const char* text;
    const char* event;
  };
  const Case cases[] = {
      {Product("orvane.gold150", false), "No Receipt", "failed Unknown"},
      {Product("orvane.unknown"), "Invalid Store Product", "failed ProductUnavailable"},
      {Product("orvane.gold150", true, false), "Not Available To Purchase", "failed PurchasingUnavailable"},
  };
  StoreWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    w.events.clear();
    EXPECT_EQ(w.store->ReportPurchase(c.product), 1) << "pending";
    EXPECT_EQ(w.events, (std::vector<std::string>{c.event}));
    EXPECT_TRUE(w.HasSupportLine(c.text));
  }
  // The first verification wait is 0.25 s, so two seconds would be ample for a wrongly queued
  // product to send its request.
  w.world.StepSeconds(2.0);
  EXPECT_EQ(w.Requests(), 0u);
  EXPECT_EQ(w.purchases->WaitingVerificationCount(), 0u);
}

TEST(StorePurchasePathTest, AVerifiedPurchaseIsDeliveredConfirmedAndRecordedWithTheBackendsPrice) {
  // Both codes deliver the gold. They differ in the last event argument, which is true for 113 and
  // adds " already" to the recorded line.
  for (const int code : {0, 113}) {
    SCOPED_TRACE(code);
    StoreWorld w;
    // Gold and total are read before the report because delivery changes both; the request's
    // extraData must also hold the gold from before the purchase.
    const int gold = w.user->GetGold();
    const float paid = w.user->GetTotalPaymentAmount();
    BackendScript script;
    // The code sits in a member of an otherwise successful answer, unlike the tests that set the
    // script's own code to make the request fail. The price differs from the store's 1.99 on
    // purpose, to show which of the two is recorded.
    script.members = engine::Json{{"serverReturnCode", code}, {"priceInUsd", 2.5}};
    w.backend.ScriptNext(kVerify, script);
    w.store->ReportPurchase(Product());
    ASSERT_TRUE(w.WaitForRequests(1));
    ASSERT_TRUE(w.WaitForAnswer());

    // The request carries the receipt; the logs do not.
    const engine::Json body = w.backend.LastBody(kVerify);
    EXPECT_EQ(body.at("productType"), "Gold150");
    EXPECT_EQ(body.at("productId"), "orvane.gold150");
    EXPECT_EQ(body.at("currencyCode"), "EUR");
    // The store's local price is sent as text, while the payment total below grows by the
    // backend's 2.5.
    EXPECT_EQ(body.at("paymentAmount"), "1.99");
    EXPECT_EQ(body.at("receiptData"), engine::Base64Encode(kReceipt));
    EXPECT_EQ(body.at("extraData"), std::to_string(gold));
    EXPECT_EQ(body.at("isTestPurchase"), false);
    EXPECT_TRUE(w.backend.Exchanges(kVerify).at(0).signatureValid);
    EXPECT_FALSE(w.HasSupportLine("receipt-of-gold-150"));
    // The log identifies the receipt by its length and hash, enough to match it without revealing
    // it.
    EXPECT_TRUE(w.HasSupportLine("OnProcessPurchase: orvane.gold150 - Receipt: " +
                                 std::to_string(std::string(kReceipt).size()) + " bytes, sha256 "));

    EXPECT_EQ(w.store->Confirmed(), (std::vector<std::string>{"orvane.gold150"}));
    EXPECT_EQ(w.user->GetGold(), gold + 150);
    EXPECT_TRUE(w.user->GetIsPayer());
    const float price = 2.5f;
    EXPECT_FLOAT_EQ(w.user->GetTotalPaymentAmount(), paid + price);
    EXPECT_EQ(w.events, (std::vector<std::string>{std::string("succeed Gold150 orvane.gold150") +
                                                  (code == 113 ? " already" : "")}));
    // Exact comparison works here because 2.5 has an exact float representation.
    EXPECT_EQ(w.prices, (std::vector<float>{price}));
    EXPECT_TRUE(w.HasSupportLine("Verification Success! Code: " + std::to_string(code) + " - Waiting Time: 0.25"));
    EXPECT_EQ(w.purchases->WaitingVerificationCount(), 0u);
    EXPECT_FALSE(w.purchases->GetCurrentProduct().has_value());
  }
}

// A decline is final: the purchase is confirmed to the store although no gold is given, so it
// leaves the queue instead of being retried like other failures.
TEST(StorePurchasePathTest, ADeclinedPaymentIsConfirmedAndNotTriedAgain) {
  StoreWorld w;
  const int gold = w.user->GetGold();
  BackendScript declined;
  declined.code = 111;
  w.backend.ScriptNext(kVerify, declined);
  w.store->ReportPurchase(Product());
  ASSERT_TRUE(w.WaitForRequests(1));
  ASSERT_TRUE(w.WaitForAnswer());
  EXPECT_EQ(w.events, (std::vector<std::string>{"failed PaymentDeclined"}));
  EXPECT_EQ(w.store->Confirmed(), (std::vector<std::string>{"orvane.gold150"}));
  EXPECT_TRUE(w.HasSupportLine("Verification Fail! Error: PaymentValidationFailed - Waiting Time: 0.25"));
  // Five seconds is well past the 0.5 s wait that follows a first retryable failure, so a retry
  // would have shown up in the count.
  w.world.StepSeconds(5.0);
  EXPECT_EQ(w.Requests(), 1u);
  EXPECT_EQ(w.user->GetGold(), gold);
}

// Each failed attempt doubles the real-time wait before the next; an answer that is not JSON counts
// as one (-1) and the product is tried again; the success resets the wait.
TEST(StorePurchasePathTest, FailedVerificationsAreRetriedAfterDoublingWaitsInRealTime) {
  StoreWorld w;
  const int gold = w.user->GetGold();
  BackendScript other;
  other.code = 5;
  BackendScript notJson;
  notJson.fault = BackendFault::NotJson;
  // Scripted answers are used up in order. Attempts one to three fail, and the fourth meets the
  // backend's normal answer and succeeds.
  w.backend.ScriptNext(kVerify, notJson);
  w.backend.ScriptNext(kVerify, other);
  w.backend.ScriptNext(kVerify, other);
  w.store->ReportPurchase(Product());
  ASSERT_TRUE(w.WaitForRequests(1));
  ASSERT_TRUE(w.WaitForAnswer());
  EXPECT_TRUE(w.HasSupportLine("Verification Fail!"));
  // The first failure has already doubled 0.25 to 0.5. Each pass checks the current wait and then
  // runs the next attempt: the second fails and gives 1.0, the third fails and gives 2.0, and the
  // fourth succeeds.
  for (const float wait : {0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(wait);
    EXPECT_FLOAT_EQ(w.purchases->VerificationWaitTime(), wait);
    EXPECT_EQ(w.events.back(), "failed SignatureInvalid");
    EXPECT_EQ(w.purchases->WaitingVerificationCount(), 1u) << "back in the queue";
    const std::size_t before = w.Requests();
    const double from = engine::Time::RealtimeSinceStartup();
    // Stopping 0.1 s short of the wait shows that the retry is not early; the upper bound below
    // leaves 0.3 s for stepping and sending.
    w.world.StepSeconds(wait - 0.1);
    EXPECT_EQ(w.Requests(), before) << "not before the wait";
    ASSERT_TRUE(w.WaitForRequests(before + 1));
    EXPECT_LT(engine::Time::RealtimeSinceStartup() - from, wait + 0.3);
    ASSERT_TRUE(w.WaitForAnswer());
  }
  EXPECT_EQ(w.events.back(), "succeed Gold150 orvane.gold150");
  EXPECT_FLOAT_EQ(w.purchases->VerificationWaitTime(), 0.25f);
  EXPECT_EQ(w.user->GetGold(), gold + 150);
  EXPECT_TRUE(w.HasSupportLine("Verification Fail! Error: ")) << "the -1 of the unreadable answer";
}

// The doubling stops at its setting, so the wait never grows without end.
TEST(StorePurchasePathTest, TheRetryWaitIsHeldAtItsLimit) {
  StoreWorld w;
  // The limit must be in place before the failure that would exceed it. The wait goes 0.25, 0.5,
  // then 0.75 instead of 1.0, and stays there.
  engine::Settings::Override(PurchaseController::kMaxVerificationWaitSetting, "0.75");
  BackendScript other;
  other.code = 5;
  // No attempt may succeed here, since a success would reset the wait and empty the queue.
  w.backend.ScriptAlways(kVerify, other);
  w.store->ReportPurchase(Product());
  for (const float wait : {0.5f, 0.75f, 0.75f}) {
    SCOPED_TRACE(wait);
    const std::size_t before = w.Requests();
    ASSERT_TRUE(w.WaitForRequests(before + 1));
    ASSERT_TRUE(w.WaitForAnswer());
    EXPECT_FLOAT_EQ(w.purchases->VerificationWaitTime(), wait);
  }
  EXPECT_EQ(w.purchases->WaitingVerificationCount(), 1u) << "still tried again";
}

TEST(StorePurchasePathTest, TwoReportsAreVerifiedOneAfterTheOther) {
  StoreWorld w;
  const int gold = w.user->GetGold();
  BackendScript held;
  // Holding the answer keeps the first verification in flight while the second report arrives.
  held.held = true;
  w.backend.ScriptNext(kVerify, held);
  w.store->ReportPurchase(Product("orvane.gold150"));
  ASSERT_TRUE(w.WaitForRequests(1));
  w.store->ReportPurchase(Product("orvane.gold500"));
  w.world.StepSeconds(1.0);
  EXPECT_EQ(w.Requests(), 1u) << "one verification at a time";
  // The product being verified still counts as waiting until its answer is handled, hence two and
  // not one.
  EXPECT_EQ(w.purchases->WaitingVerificationCount(), 2u);
  w.backend.ReleaseHeldAnswers();
  ASSERT_TRUE(w.WaitForRequests(2));
  ASSERT_TRUE(w.WaitForAnswer());
  EXPECT_EQ(w.backend.LastBody(kVerify).at("productId"), "orvane.gold500");
  EXPECT_EQ(w.events, (std::vector<std::string>{"succeed Gold150 orvane.gold150", "succeed Gold500 orvane.gold500"}));
  EXPECT_EQ(w.store->Confirmed(), (std::vector<std::string>{"orvane.gold150", "orvane.gold500"}));
  // 150 from the first pack and 500 from the second.
  EXPECT_EQ(w.user->GetGold(), gold + 650);
}

TEST(StorePurchasePathTest, TheRoutineWaitsForTheTokenAndAnUploadInProgress) {
  StoreWorld w;
  BackendScript other;
  other.code = 5;
  // One failure leaves the product queued with a 0.5 s wait, so each three-second pause below is
  // long enough for a retry unless something else holds it back.
  w.backend.ScriptNext(kVerify, other);
  w.store->ReportPurchase(Product());
  ASSERT_TRUE(w.WaitForRequests(1));
  ASSERT_TRUE(w.WaitForAnswer());
  const std::string token = w.user->Token;
  w.user->Token.clear();
  w.world.StepSeconds(3.0);
  EXPECT_EQ(w.Requests(), 1u) << "no token";
  // The upload flag is raised before the token returns, so there is no moment at which both
  // conditions allow a request.
  w.sync->SetIsSyncInProgress(true);
  w.user->Token = token;
  w.world.StepSeconds(3.0);
  EXPECT_EQ(w.Requests(), 1u) << "an upload in progress";
  w.sync->SetIsSyncInProgress(false);
  ASSERT_TRUE(w.WaitForRequests(2));
}

TEST(StorePurchasePathTest, RestoreAsksTheStoreItRunsOnAndAnswersFalseWithoutOne) {
  {
    // The plain world never calls StartStorePath, so the controller knows of no store and answers
    // through the callback before the call returns.
    testing_support::ShippedGameWorld w;
    std::vector<bool> answers;
    w.registry->PurchaseController->RestorePurchases([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false})) << "at once";
    EXPECT_TRUE(w.HasSupportLine("Restore Purchased Clicked. Is Apple Store: False - Is Google Play Store: False"));
    EXPECT_TRUE(w.HasSupportLine("RestorePurchases FAIL. Not supported on this platform. Current = Linux"));
  }
  for (const auto store : {PurchaseController::AppStore::Apple, PurchaseController::AppStore::GooglePlay}) {
    StoreWorld w;
    // StoreWorld has already started the path for Google Play; this second start selects the store
    // under test.
    w.purchases->StartStorePath(store);
    w.store->SetRestoreAnswer(true);
    std::vector<bool> answers;
    w.purchases->RestorePurchases([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    const bool apple = store == PurchaseController::AppStore::Apple;
    EXPECT_EQ(w.store->AppleRestoreCount(), apple ? 1 : 0);
    EXPECT_EQ(w.store->GooglePlayRestoreCount(), apple ? 0 : 1);
    // The "started" line belongs to the Apple branch alone, while the "continuing" line is written
    // for both stores.
    EXPECT_EQ(w.HasSupportLine("RestorePurchases started ..."), apple);
    EXPECT_TRUE(w.HasSupportLine(
        "RestorePurchases continuing: True. If no further messages, no purchases available to restore."));
  }
}

}  // namespace
