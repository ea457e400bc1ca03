/*
 * Runs the power-up controller inside a started game and checks what each call leaves in the
 * profile, the upload delta, the gold and the raised events. The fixture starts the game and
 * records the three events in vectors; a test typically calls Hold to fix the stock, acts through
 * the controller, then reads the result back through UserController. Stock, delta and usage are
 * read from the profile lists, so a check does not depend on what the controller itself reports.
 * Expected numbers build on the rule that a missing entry is created with 3 before the operation
 * is applied to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/powerups/PowerUpController.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::StartedGame;
using T = PowerUpTypes;

namespace {

// Keeps "no entry" apart from an entry holding 0: the first gives nullopt, the second gives 0. The
// delta checks need that difference to prove that a type was left alone.
std::optional<std::int32_t> Find(const std::vector<PowerUpDTO>& list, T type) {
  for (const PowerUpDTO& entry : list) {
    if (entry.powerUpType == type) return entry.powerUpAmount;
  }
  return std::nullopt;
}

// A missing entry reads as -1, so a test that expects a stock of 0 cannot pass just because the
// entry was never created.
std::int32_t Stock(const UserController& user, T type) { return Find(user.GetPowerUpList(), type).value_or(-1); }

// No usage entry counts as zero uses, so a first use is seen as a step from 0 to 1.
std::int32_t Uses(const UserController& user, T type) {
  for (const PowerUpUsageDTO& entry : user.GetPowerUpUsageList()) {
    if (entry.powerUpType == type) return entry.powerUpUsageAmount;
  }
  return 0;
}

// The game after its real start-up, with the power-up controller's three events recorded.
class PowerUpsTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the game has started and its controller
  // exists. Events raised during start-up come before the subscriptions and are not recorded.
  PowerUpsTest() {
    PowerUps().PowerUpPrepared.Subscribe([this](T type) { prepared.push_back(type); });
    PowerUps().PowerUpUsed.Subscribe([this](T type) { used.push_back(type); });
    PowerUps().PowerUpBought.Subscribe([this](T type) { bought.push_back(type); });
  }

  UserController& User() { return game.User(); }
  PowerUpController& PowerUps() { return *game.Registry().PowerUpController; }
  // A profile that holds only `list`, with nothing waiting for the upload.
  void Hold(std::vector<PowerUpDTO> list) {
    User().SetPowerUpList(std::move(list));
    // Emptied after the list is set, so anything that setting the list may have put into the delta
    // is dropped as well, and later delta checks see just the test's own changes.
    User().SetPowerUpListDelta({});
  }
  std::int32_t Price(T type) {
    // value() throws when the type has no configuration, so a missing entry fails the test instead
    // of passing as a price of 0.
    return PowerUps().GetAppropriatePowerUpConfigFromType(type).value().PowerUpRequiredGoldAmount;
  }

  // Before the game, so they outlive its shutdown.
  std::vector<T> prepared, used, bought;
  StartedGame game;
};

TEST_F(PowerUpsTest, AMissingEntryIsCreatedHoldingThreeTheFirstTimeItIsLookedUp) {
  Hold({{T::Hint, 1}});
  EXPECT_EQ(PowerUps().GetAppropriatePowerUpDataFromType(T::Magnet), (PowerUpDTO{T::Magnet, 3}));
  EXPECT_EQ(Stock(User(), T::Magnet), 3);
  EXPECT_EQ(Find(User().GetPowerUpListDelta(), T::Magnet), 3) << "the upload learns of the three";
  EXPECT_EQ(PowerUps().GetAppropriatePowerUpDataFromType(T::Magnet), (PowerUpDTO{T::Magnet, 3}));
  // The delta still holds the 3 from the first lookup; the second lookup found the entry and added
  // nothing.
  EXPECT_EQ(Find(User().GetPowerUpListDelta(), T::Magnet), 3) << "created once";
  EXPECT_EQ(PowerUps().GetAppropriatePowerUpDataFromType(T::Hint), (PowerUpDTO{T::Hint, 1}));
  EXPECT_EQ(Find(User().GetPowerUpListDelta(), T::Hint), std::nullopt) << "a held type is only read";
  EXPECT_TRUE(prepared.empty() && used.empty() && bought.empty());
}

TEST_F(PowerUpsTest, AUseTakesOneNeverBelowZeroAndIsAlwaysCounted) {
  struct Row {
    std::optional<std::int32_t> held;  // none: the profile has no entry
    std::int32_t after;
  };
  const Row rows[] = {{std::nullopt, 2}, {2, 1}, {1, 0}, {0, 0}};
  // A missing entry is created with 3 and then loses one, which gives 2. A held 0 stays 0, yet the
  // use is still counted and the event still raised, which is what a free use on an empty stock
  // relies on.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.held ? std::to_string(*row.held) : "missing");
    Hold(row.held ? std::vector<PowerUpDTO>{{T::Shuffle, *row.held}} : std::vector<PowerUpDTO>{});
    // Hold resets the stock but not the usage list, so the count grows from row to row and each
    // row compares with its own starting value.
    const std::int32_t usesBefore = Uses(User(), T::Shuffle);
    // Cleared for each row so that the check below proves exactly one event for this use.
    used.clear();
    PowerUps().UsePowerUp(T::Shuffle);
    EXPECT_EQ(Stock(User(), T::Shuffle), row.after);
    EXPECT_EQ(Uses(User(), T::Shuffle), usesBefore + 1);
    EXPECT_EQ(used, std::vector<T>{T::Shuffle});
  }
  EXPECT_TRUE(bought.empty() && prepared.empty());
}

TEST_F(PowerUpsTest, PreparingRaisesTheEventWithoutTouchingTheStock) {
  Hold({{T::Hint, 0}});
  PowerUps().PreparePowerUp(T::Hint);
  // Hold left Shuffle out of the profile, so this call covers creation, while the Hint call before
  // it covers an entry that exists but is empty.
  PowerUps().PreparePowerUp(T::Shuffle);
  EXPECT_EQ(prepared, (std::vector<T>{T::Hint, T::Shuffle}));
  EXPECT_EQ(Stock(User(), T::Hint), 0) << "an empty stock is the button's concern";
  EXPECT_EQ(Stock(User(), T::Shuffle), 3) << "the entry is made first";
  EXPECT_EQ(Uses(User(), T::Hint), 0);
  EXPECT_TRUE(used.empty() && bought.empty());
}

TEST_F(PowerUpsTest, BuyingTakesThePriceAndAddsThreeOnlyWhenTheGoldIsThere) {
  const std::int32_t price = Price(T::Magnet);
  // With a price of 0 the next step would set the gold to -1, and the check for short gold would
  // no longer test a real boundary.
  ASSERT_GT(price, 0);
  Hold({{T::Magnet, 1}});

  // One gold short is the closest refusal: gold, stock and events must all stay as they were. With
  // exactly the price the purchase goes through, leaving 0 gold and a stock of 1 + 3 = 4.
  User().SetGold(price - 1);
  EXPECT_FALSE(PowerUps().BuyPowerUp(T::Magnet));
  EXPECT_EQ(User().GetGold(), price - 1);
  EXPECT_EQ(Stock(User(), T::Magnet), 1);
  EXPECT_TRUE(bought.empty());

  User().SetGold(price);
  EXPECT_TRUE(PowerUps().BuyPowerUp(T::Magnet));
  EXPECT_EQ(User().GetGold(), 0);
  EXPECT_EQ(Stock(User(), T::Magnet), 4);
  EXPECT_EQ(bought, std::vector<T>{T::Magnet});

  // A type never held starts at 3 and gets three more.
  User().SetGold(price + 10);
  // This needs ExtraTime to cost at most ten gold more than Magnet; a larger gap in the configured
  // prices would make the purchase fail here.
  EXPECT_TRUE(PowerUps().BuyPowerUp(T::ExtraTime));
  EXPECT_EQ(Stock(User(), T::ExtraTime), 6);
  EXPECT_EQ(User().GetGold(), price + 10 - Price(T::ExtraTime));

  // Without a configuration there is no price: nothing is sold.
  PowerUps().SetPowerUpConfigList({});
  // Plenty of gold, so the refusal can come from nothing but the missing configuration.
  User().SetGold(100000);
  EXPECT_FALSE(PowerUps().BuyPowerUp(T::Hint));
  EXPECT_EQ(User().GetGold(), 100000);
  // The two entries are the Magnet and ExtraTime purchases; neither refusal added one.
  EXPECT_EQ(bought.size(), 2u);
}

TEST_F(PowerUpsTest, AGrantWithoutGoldCreatesAMissingTypeWithThreeFirst) {
  Hold({{T::Hint, 1}});
  const int gold = User().GetGold();
  PowerUps().BuyPowerUpWithoutGold(T::Magnet, 2);
  PowerUps().BuyPowerUpWithoutGold(T::Hint, 2);
  // Magnet was missing, so it is created with 3 and then gains 2. Hint was held at 1 and ends at
  // 3, without the starting three.
  EXPECT_EQ(Stock(User(), T::Magnet), 5);
  EXPECT_EQ(Stock(User(), T::Hint), 3);
  EXPECT_EQ(User().GetGold(), gold);
  EXPECT_EQ(bought, (std::vector<T>{T::Magnet, T::Hint}));
  // The delta carries the creation and the grant together, 3 + 2, so the upload gets the full
  // change.
  EXPECT_EQ(Find(User().GetPowerUpListDelta(), T::Magnet), 5);
}

TEST_F(PowerUpsTest, EachPowerUpUnlocksAtItsLevel) {
  for (T type : {T::Hint, T::Shuffle, T::Magnet, T::ExtraTime}) {
    const auto config = PowerUps().GetAppropriatePowerUpConfigFromType(type);
    // An assertion rather than an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(config) << ToString(type);
    EXPECT_EQ(config->PowerUpType, type);
    EXPECT_GT(config->PowerUpRequiredGoldAmount, 0);
    EXPECT_FALSE(config->PowerUpName.empty() || config->PowerUpSpriteBig.empty());
  }
  struct Row {
    std::int32_t level;
    std::vector<T> unlocked;
  };
  const Row rows[] = {
      {1, {}},
      {4, {}},
      {5, {T::Hint}},
      {6, {T::Hint}},
      {7, {T::Hint, T::Shuffle}},
      {9, {T::Hint, T::Shuffle, T::Magnet}},
      {11, {T::Hint, T::Shuffle, T::Magnet}},
      {12, {T::Hint, T::Shuffle, T::Magnet, T::ExtraTime}},
      {500, {T::Hint, T::Shuffle, T::Magnet, T::ExtraTime}},
  };
  // The level is changed on the same running game, so the list has to be worked out from the
  // current level at each call. Levels 4 and 5 sit on either side of Hint's threshold, 11 and 12
  // on either side of ExtraTime's.
  for (const Row& row : rows) {
    User().SetUserLevel(row.level);
    EXPECT_EQ(PowerUps().GetUnlockedPowerUpTypesList(), row.unlocked) << "level " << row.level;
  }

  // The configuration's order, and a type it lacks is never unlocked.
  PowerUps().SetPowerUpConfigList({{.PowerUpType = T::Magnet, .PowerUpRequiredLevelToOpen = 2},
                                   {.PowerUpType = T::Hint, .PowerUpRequiredLevelToOpen = 3},
                                   {.PowerUpType = T::Shuffle, .PowerUpRequiredLevelToOpen = 1}});
  User().SetUserLevel(1000);
  // Required levels are 2, 3 and 1 in list order. Sorting by level would put Shuffle first, so
  // this result proves that the configuration order is kept.
  EXPECT_EQ(PowerUps().GetUnlockedPowerUpTypesList(), (std::vector<T>{T::Magnet, T::Hint, T::Shuffle}));
  EXPECT_EQ(PowerUps().GetAppropriatePowerUpConfigFromType(T::ExtraTime), std::nullopt);
}

TEST_F(PowerUpsTest, AValueThatIsNoPowerUpNeverEntersTheProfile) {
  // Copies, not references, so the comparison at the end is with the state before the bad calls.
  const std::vector<PowerUpDTO> stock = User().GetPowerUpList();
  const std::vector<PowerUpUsageDTO> usage = User().GetPowerUpUsageList();
  User().SetGold(100000);
  // Covers both the named empty value and a number outside the four power-ups, as a cast or stored
  // data could produce.
  for (T bad : {T::None, static_cast<T>(9)}) {
    EXPECT_EQ(PowerUps().GetAppropriatePowerUpDataFromType(bad), (PowerUpDTO{bad, 0}));
    PowerUps().PreparePowerUp(bad);
    PowerUps().UsePowerUp(bad);
    EXPECT_FALSE(PowerUps().BuyPowerUp(bad));
    PowerUps().BuyPowerUpWithoutGold(bad, 5);
  }
  EXPECT_EQ(User().GetPowerUpList(), stock);
  EXPECT_EQ(User().GetPowerUpUsageList(), usage);
  EXPECT_EQ(User().GetGold(), 100000);
  EXPECT_TRUE(prepared.empty() && used.empty() && bought.empty());
  // The refusals must leave a trace in the log, since apart from the lookup and the purchase the
  // calls return nothing to tell the caller.
  EXPECT_TRUE(game.world.HasLog("is not a power-up"));
}

}  // namespace
