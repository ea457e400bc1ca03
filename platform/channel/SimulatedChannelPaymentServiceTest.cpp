/*
 * Checks the simulated payment service from order to answer, and its lost-code list across runs.
 * Orders go through the general service interface in OrderInto, while the tests script outcomes
 * and read the records on the simulated class behind it. Answers arrive only as the world steps,
 * so a test orders, steps and then compares the collected list. The storage tests start one world
 * after another on the same data folder, so that a later service has to read what an earlier one
 * wrote.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "platform/channel/LostOrderFile.h"
#include "platform/channel/SimulatedChannelPaymentService.h"
#include "testing/HeadlessWorld.h"
#include "testing/TempDir.h"

namespace {

using platform::ChannelPayStatus;
using platform::SimulatedChannelPaymentService;
using platform::SimulatedPayOutcome;
using testing_support::HeadlessWorld;
using testing_support::WorldOptions;

struct Answer {
  std::int32_t status, payCode;
  bool operator==(const Answer&) const = default;
};

// Orders `payCode` and collects its answers.
void OrderInto(std::int32_t payCode, std::vector<Answer>& answers) {
  // The callback keeps a reference to `answers`, so the vector must live until the last answer is
  // in. The user data is checked on every answer here and therefore not stored.
  platform::ChannelPaymentService::Current().Order(
      payCode, [&answers](std::int32_t status, std::int32_t code, const std::string& userData) {
        EXPECT_EQ(userData, SimulatedChannelPaymentService::kDefaultUserData);
        answers.push_back({status, code});
      });
}

TEST(SimulatedChannelPaymentServiceTest, EachOutcomeAnswersOnItsOwnTermsAndNeverInsideTheOrder) {
  struct Case {
    SimulatedPayOutcome outcome;
    std::vector<Answer> answers;
    std::vector<std::int32_t> lost;
    int pending;
  };
  // For each outcome: the answers expected, the lost codes and the orders still pending. Pending
  // and Lost give no answer and differ only in where the order ends up.
  const Case cases[] = {
      {SimulatedPayOutcome::Success, {{ChannelPayStatus::Success, 10}}, {}, 0},
      {SimulatedPayOutcome::Cancel, {{ChannelPayStatus::Cancel, 10}}, {}, 0},
      {SimulatedPayOutcome::Decline, {{ChannelPayStatus::Failure, 10}}, {}, 0},
      {SimulatedPayOutcome::Duplicate, {{ChannelPayStatus::Success, 10}, {ChannelPayStatus::Success, 10}}, {}, 0},
      {SimulatedPayOutcome::Pending, {}, {}, 1},
      {SimulatedPayOutcome::Lost, {}, {10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // A new world for each case, so that scripts, orders and lost codes do not carry over from the
    // one before.
    HeadlessWorld world;
    SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
    payment.ScriptNextOutcome(c.outcome);
    std::vector<Answer> answers;
    OrderInto(10, answers);
    // Even with no delay the answer must not come inside Order.
    EXPECT_TRUE(answers.empty());
    // More steps than one answer needs, so that a surplus or repeated answer would show up in the
    // comparison.
    world.Step(3);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(payment.LostPayCodes(), c.lost);
    EXPECT_EQ(payment.PendingCount(), c.pending);
    EXPECT_EQ(payment.OrderedPayCodes(), (std::vector<std::int32_t>{10}));
  }
}

TEST(SimulatedChannelPaymentServiceTest, PendingOrdersAreAnsweredOrLostLaterAndScriptsComeInTurn) {
  HeadlessWorld world;
  SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
  // Two scripts for three orders: 10 and 15 are parked as pending, and 20 finds no script left and
  // takes the default, Cancel.
  payment.ScriptNextOutcome(SimulatedPayOutcome::Pending);
  payment.ScriptNextOutcome(SimulatedPayOutcome::Pending);
  payment.SetDefaultOutcome(SimulatedPayOutcome::Cancel);
  std::vector<Answer> answers;
  OrderInto(10, answers);
  OrderInto(15, answers);
  OrderInto(20, answers);
  world.Step(1);
  EXPECT_EQ(answers, (std::vector<Answer>{{ChannelPayStatus::Cancel, 20}}));
  // Pending orders are taken oldest first: this answers 10, LosePending then takes 15, and after
  // that both calls find nothing and return false.
  EXPECT_TRUE(payment.CompletePending(ChannelPayStatus::Success));
  world.Step(1);
  EXPECT_EQ(answers.back(), (Answer{ChannelPayStatus::Success, 10}));
  EXPECT_TRUE(payment.LosePending());
  EXPECT_FALSE(payment.LosePending());
  EXPECT_FALSE(payment.CompletePending(ChannelPayStatus::Success));
  EXPECT_EQ(payment.LostPayCodes(), (std::vector<std::int32_t>{15}));
}

TEST(SimulatedChannelPaymentServiceTest, WhenThePlayerIsAskedOnlyUnscriptedOrdersWaitForTheirAnswer) {
  HeadlessWorld world;
  SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
  // The order 10 uses up the only script; 15 and 20 then wait for the player, although the default
  // outcome is still Success.
  payment.SetAsksThePlayer(true);
  payment.ScriptNextOutcome(SimulatedPayOutcome::Decline);
  std::vector<Answer> answers;
  OrderInto(10, answers);  // scripted: decides without the player
  OrderInto(15, answers);
  OrderInto(20, answers);
  world.Step(3);
  EXPECT_EQ(answers, (std::vector<Answer>{{ChannelPayStatus::Failure, 10}})) << "the others wait for the player";
  EXPECT_EQ(payment.PayCodeAskedOfThePlayer(), 15);
  // The answer goes to the oldest waiting order, 15, and 20 moves to the front at once, before any
  // step delivers the answer.
  EXPECT_TRUE(payment.AnswerThePlayer(true));
  EXPECT_EQ(payment.PayCodeAskedOfThePlayer(), 20);
  EXPECT_TRUE(payment.AnswerThePlayer(false));
  EXPECT_FALSE(payment.PayCodeAskedOfThePlayer().has_value());
  EXPECT_FALSE(payment.AnswerThePlayer(true));
  world.Step(1);
  EXPECT_EQ(answers,
            (std::vector<Answer>{
                {ChannelPayStatus::Failure, 10}, {ChannelPayStatus::Success, 15}, {ChannelPayStatus::Cancel, 20}}));
}

TEST(SimulatedChannelPaymentServiceTest, TheAnswerComesAfterItsDelayOnTheClock) {
  HeadlessWorld world;
  SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
  payment.SetAnswerDelayMilliseconds(2000);
  std::vector<Answer> answers;
  OrderInto(10, answers);
  // The delay is 2000 ms: at 1.9 s the answer is still queued, and 0.2 s later, at 2.1 s, it has
  // been delivered.
  world.StepSeconds(1.9);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(payment.QueuedAnswerCount(), 1);
  world.StepSeconds(0.2);
  EXPECT_EQ(answers.size(), 1u);
}

TEST(SimulatedChannelPaymentServiceTest, LostCodesOutliveTheRunAndClearOneAtATime) {
  testing_support::TempDir data("orvane-channel-lost");
  {
    // The inner scope ends this world before the next one opens the same folder, so the second
    // service starts without a list in memory.
    HeadlessWorld world(WorldOptions{.dataDir = data.Path().string()});
    SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
    payment.AddLostOrder(10);
    payment.AddLostOrder(15);
    payment.AddLostOrder(10);
  }
  // Read between the two runs, so this is what the file itself holds: the order of adding is kept,
  // and so is the repeated 10.
  EXPECT_EQ(
      platform::LostOrderFile::Parse(engine::ReadWholeFile(data.Path() / platform::LostOrderFile::kFileName).value()),
      (std::vector<std::int32_t>{10, 15, 10}));
  {
    HeadlessWorld world(WorldOptions{.dataDir = data.Path().string()});
    SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
    EXPECT_EQ(payment.LostPayCodes(), (std::vector<std::int32_t>{10, 15, 10}));
    // Only the first 10 goes, which leaves {15, 10}. The 99 matches nothing, yet it appears among
    // the cleared codes.
    payment.Clear(10);
    payment.Clear(99);
    EXPECT_EQ(payment.LostPayCodes(), (std::vector<std::int32_t>{15, 10}));
    EXPECT_EQ(payment.ClearedPayCodes(), (std::vector<std::int32_t>{10, 99}));
    EXPECT_EQ(payment.LostPayCodesRequestCount(), 2);
    payment.SetHasLostOrderList(false);
    // The list still holds two codes; the switch hides it and does not empty it.
    EXPECT_EQ(payment.LostPayCodes(), std::nullopt);
  }
  // A third run shows that the clear reached the file too, not only the memory of the second run.
  HeadlessWorld world(WorldOptions{.dataDir = data.Path().string()});
  EXPECT_EQ(SimulatedChannelPaymentService::Current()->LostPayCodes(), (std::vector<std::int32_t>{15, 10}));
}

TEST(SimulatedChannelPaymentServiceTest, ADamagedLostOrderFileIsKeptAsideAndTheListStartsEmpty) {
  testing_support::TempDir data("orvane-channel-damaged");
  {
    std::ofstream out(data.Path() / platform::LostOrderFile::kFileName, std::ios::binary);
    // JSON cut off in the middle of the array. It has to be in place before the list is first
    // used, since the file is read only then.
    out << R"({"lostPayCodes":[10,)";
  }
  HeadlessWorld world(WorldOptions{.dataDir = data.Path().string()});
  SimulatedChannelPaymentService& payment = *SimulatedChannelPaymentService::Current();
  EXPECT_EQ(payment.LostPayCodes(), std::vector<std::int32_t>{});
  // Logged once, as the file is read once per service.
  EXPECT_EQ(world.CountLog(engine::LogType::Error, "the lost-order file is not usable (not JSON)"), 1);
  EXPECT_EQ(engine::ReadWholeFile(data.Path() / "channel_lost_orders.json.corrupt").value_or(""),
            R"({"lostPayCodes":[10,)");
  // The damaged file has been moved out of the way, so this write creates a new one that holds 20
  // alone.
  payment.AddLostOrder(20);
  EXPECT_EQ(engine::ReadWholeFile(data.Path() / platform::LostOrderFile::kFileName).value_or(""),
            R"({"lostPayCodes":[20]})");
}

// The service is built directly, without a world, so there is no engine to give it a clock or a
// data folder. The order does queue an answer, but no frame runs to deliver it; the lost code is
// kept in memory.
TEST(SimulatedChannelPaymentServiceTest, WithoutAnEngineNothingIsAnsweredOrStored) {
  SimulatedChannelPaymentService payment;
  bool answered = false;
  payment.Order(10, [&](std::int32_t, std::int32_t, const std::string&) { answered = true; });
  payment.AddLostOrder(15);
  EXPECT_EQ(payment.LostPayCodes(), (std::vector<std::int32_t>{15}));
  EXPECT_FALSE(answered);
  EXPECT_FALSE(payment.SupportsExitDialog());
}

}  // namespace
