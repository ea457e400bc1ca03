/*
 * Checks the reward amounts and what claiming them does to the profile. Each test builds its own
 * started game, so tests share no state, though steps inside one test often build on the profile
 * left by the step before. Fixed rewards are compared as whole records. Random ones are drawn 100
 * to 300 times while the outcomes are collected, which shows both that nothing unexpected turns up
 * and that each expected outcome does. Claims are checked by reading gold, stock, timestamps,
 * events and logs before and after, often with records built by hand so that the expected change
 * is known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/TimeController.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/rewards/LifeController.h"
#include "testing/MonetisationTestSupport.h"

using namespace orvane;
using testing_support::StartedGame;

namespace {

// Same order as in the controller, since comparing two vectors depends on the order of their
// entries.
std::vector<PowerUpDTO> Each(std::int32_t n) {
  return {{PowerUpTypes::Hint, n}, {PowerUpTypes::Shuffle, n}, {PowerUpTypes::Magnet, n}, {PowerUpTypes::ExtraTime, n}};
}

// Returns -1 for a type with no entry, so that never held can be told from held with an amount of
// 0.
std::int32_t Stock(const UserController& user, PowerUpTypes type) {
  for (const PowerUpDTO& entry : user.GetPowerUpList()) {
    if (entry.powerUpType == type) return entry.powerUpAmount;
  }
  return -1;
}

bool HasFlag(const UserController& user, SyncFlagEnum flag) {
  const auto& flags = user.GetSyncFlagEnumList();
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// What each product grants: gold, infinite-life minutes, the amount of each of the four
// power-ups, the flags and the subscription kind. Every other value grants nothing.
TEST(RewardControllerTest, EveryProductHasItsReward) {
  StartedGame game;
  // A bank that isn't empty, so the PiggyBank row can tell the collected gold from a plain 0.
  game.User().SetPiggyBankCollectedGoldCount(700);
  // The flags and the subscription have defaults, so a row that grants only amounts can stop after
  // its fourth value. The flags come in the order remove ads, ads removed by subscription,
  // beginner, piggy bank.
  struct Row {
    ProductTypes type;
    std::int32_t gold, minutes, each;
    bool removeAds = false, removeAdsSubscription = false, beginner = false, piggy = false;
    SubscriptionTypes subscription = SubscriptionTypes::None;
  };
  using P = ProductTypes;
  using S = SubscriptionTypes;
  const Row rows[] = {
      {P::Goldfree, 0, 0, 0},
      {P::Gold150, 150, 0, 0},
      {P::Gold500, 500, 0, 0},
      {P::Gold1000, 1000, 0, 0},
      {P::Gold2000, 2000, 0, 0},
      {P::Gold4000, 4000, 0, 0},
      {P::Gold8000, 8000, 0, 0},
      {P::BeginnerBundle, 500, 60, 5, false, false, true},
      {P::MasterBundle, 300, 0, 1},
      {P::SuperBundle, 1200, 0, 4},
      {P::MegaBundle, 2000, 360, 10},
      {P::GiantBundle, 6800, 720, 20},
      {P::LegendaryBundle, 12800, 1440, 40},
      {P::SubscriptionPackWeekly1, 0, 0, 0, false, true, false, false, S::SubscriptionWeeklyCheap},
      {P::SubscriptionPackMonthly1, 0, 0, 0, false, true, false, false, S::SubscriptionMonthlyCheap},
      {P::SubscriptionPackYearly1, 0, 0, 0, false, true, false, false, S::SubscriptionYearlyCheap},
      {P::SubscriptionPackWeekly2, 0, 0, 0, false, true, false, false, S::SubscriptionWeeklyExpensive},
      {P::SubscriptionPackMonthly2, 0, 0, 0, false, true, false, false, S::SubscriptionMonthlyExpensive},
      {P::SubscriptionPackYearly2, 0, 0, 0, false, true, false, false, S::SubscriptionYearlyExpensive},
      {P::RemoveAds, 0, 0, 0, true},
      {P::RemoveAdsOffer, 200, 0, 0, true},
      {P::PiggyBank, 700, 0, 0, false, false, false, true},
      {P::SpecialDayOffer, 1000, 2880, 10},
      {P::IncrementalOffer1, 400, 60, 1},
      {P::IncrementalOffer2, 800, 120, 3},
      {P::IncrementalOffer3, 1500, 180, 5},
      {P::IncrementalOffer4, 3600, 480, 12},
      {P::IncrementalOffer8, 8200, 720, 28},
      {P::IncrementalOffer9, 15000, 1080, 50},
      {P::IncrementalOffer10, 38000, 1440, 120},
      {P::IncrementalOffer11, 78000, 2880, 260},
      {P::IncrementalOffer12, 6500, 2880, 65},
      {P::IncrementalOffer13, 10000, 3600, 100},
      {P::IncrementalOffer14, 16000, 5700, 160},
      {P::IncrementalOffer15, 25000, 9000, 250},
      {P::IncrementalOffer16, 36000, 13200, 360},
      {P::IncrementalOffer17, 65000, 24000, 650},
      {P::IncrementalOffer18, 110000, 38400, 1100},
  };
  // Ties the table to the enum: a product added to ProductTypes fails here until it gets a row
  // too.
  ASSERT_EQ(std::size(rows), engine::EnumMembers<ProductTypes>().size());
  for (const Row& row : rows) {
    // Names the product in a failure, as all rows share one assertion.
    SCOPED_TRACE(ToString(row.type));
    // The 0 between gold and minutes is the number of lives, which no product grants. An amount of
    // 0 has to give an empty list, not four entries of 0.
    const PurchaseReward expected(row.type, row.removeAds, row.removeAdsSubscription, row.beginner, row.piggy, row.gold,
                                  0, row.minutes, row.subscription,
                                  row.each > 0 ? Each(row.each) : std::vector<PowerUpDTO>{});
    EXPECT_EQ(game.Rewards().CalculatePurchaseReward(row.type), expected);
  }
  // A number outside the enum is still copied into the record; everything else stays empty.
  EXPECT_EQ(
      game.Rewards().CalculatePurchaseReward(static_cast<ProductTypes>(236)),
      PurchaseReward(static_cast<ProductTypes>(236), false, false, false, false, 0, 0, 0, SubscriptionTypes::None, {}));
  // With ads already removed the offer still removes them, without the gold.
  game.User().SetAdsRemoved(true);
  // Comes after the table because it needs ads already removed, while the RemoveAdsOffer row above
  // expects 200 gold from a profile that still has them.
  const PurchaseReward offer = game.Rewards().CalculatePurchaseReward(ProductTypes::RemoveAdsOffer);
  EXPECT_TRUE(offer.IsRemoveAds);
  EXPECT_EQ(offer.GoldRewardAmount, 0);
}

TEST(RewardControllerTest, ABundleGrantsGoldInfiniteLivesAndPowerUpsThroughThePurchasePath) {
  StartedGame game;
  UserController& user = game.User();
  std::vector<PowerUpTypes> bought;
  // This event comes from the purchase path, so it shows which of the two ways the power-ups took.
  game.Registry().PowerUpController->PowerUpBought.Subscribe([&](PowerUpTypes type) { bought.push_back(type); });
  std::vector<std::int32_t> goldEvents;
  user.OnGoldUpdated.Subscribe([&](std::int32_t gained) { goldEvents.push_back(gained); });
  std::vector<PurchaseReward> claimed;
  game.Rewards().OnPurchaseRewardClaimed.Subscribe([&](const PurchaseReward& r) { claimed.push_back(r); });
  user.SetPowerUpList({{PowerUpTypes::Hint, 7}});  // the others were never held: they start at 3
  // Cleared so that the flags found at the end can only come from the claim.
  user.SetSyncFlagEnumList({});
  const int gold = user.GetGold();
  const int goldDelta = user.GetGoldDelta();
  // The infinite-life time is compared exactly, so the clock is read before the claim and is
  // expected to stand still until then.
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();

  const PurchaseReward reward = game.Rewards().CalculatePurchaseReward(ProductTypes::BeginnerBundle);
  game.Rewards().ClaimPurchaseReward(reward);

  EXPECT_EQ(user.GetGold(), gold + 500);
  // The gold delta must move with the balance, by the same 500.
  EXPECT_EQ(user.GetGoldDelta(), goldDelta + 500);
  EXPECT_EQ(user.GetPurchasedTotalGoldCount(), 500);
  // One event, carrying the gold gained and not the new balance.
  EXPECT_EQ(goldEvents, (std::vector<std::int32_t>{500}));
  EXPECT_TRUE(user.IsBeginnerBundlePurchased());
  // 60 minutes times 60 seconds: the timestamp lies 3600 seconds ahead.
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), now + 60 * 60);
  // The held type goes from 7 to 12, while the three others start at 3 and reach 8.
  EXPECT_EQ(Stock(user, PowerUpTypes::Hint), 12);
  EXPECT_EQ(Stock(user, PowerUpTypes::Shuffle), 8);
  EXPECT_EQ(Stock(user, PowerUpTypes::Magnet), 8);
  EXPECT_EQ(Stock(user, PowerUpTypes::ExtraTime), 8);
  // One event for each type in list order, although 5 of each were granted.
  EXPECT_EQ(bought, (std::vector<PowerUpTypes>{PowerUpTypes::Hint, PowerUpTypes::Shuffle, PowerUpTypes::Magnet,
                                               PowerUpTypes::ExtraTime}));
  for (SyncFlagEnum flag : {SyncFlagEnum::Gold, SyncFlagEnum::Life, SyncFlagEnum::PowerUp}) {
    EXPECT_TRUE(HasFlag(user, flag)) << ToString(flag);
  }
  // Raised exactly once, with a record equal to the one claimed.
  EXPECT_EQ(claimed, (std::vector<PurchaseReward>{reward}));
}

TEST(RewardControllerTest, FlagsHideTheBannerEmptyThePiggyBankAndStartTheSubscription) {
  StartedGame game;
  UserController& user = game.User();
  RewardController& rewards = game.Rewards();
  int goldEvents = 0;
  user.OnGoldUpdated.Subscribe([&](std::int32_t) { ++goldEvents; });
  int claims = 0;
  rewards.OnPurchaseRewardClaimed.Subscribe([&](const PurchaseReward&) { ++claims; });

  // Shown first, so that the later check sees the claim hide it.
  game.Ads().ShowBanner();
  rewards.ClaimPurchaseReward(rewards.CalculatePurchaseReward(ProductTypes::SubscriptionPackMonthly1));
  EXPECT_TRUE(user.IsAdsRemovedSubscription());
  // A subscription must not set the permanent flag, or ads would stay away after it ends.
  EXPECT_FALSE(user.IsAdsRemoved());
  EXPECT_FALSE(game.AdService().IsShowing("banner"));
  EXPECT_EQ(user.GetSubscriptionType(), SubscriptionTypes::SubscriptionMonthlyCheap)
      << "started with the product type, which maps to the subscription kind";

  // Undoes the first half, so that only the RemoveAds claim can account for the hidden banner
  // below.
  game.Ads().HideBanner();
  user.SetAdsRemovedSubscription(false);
  game.Ads().ShowBanner();
  rewards.ClaimPurchaseReward(rewards.CalculatePurchaseReward(ProductTypes::RemoveAds));
  EXPECT_TRUE(user.IsAdsRemoved());
  EXPECT_FALSE(game.AdService().IsShowing("banner"));

  // An empty piggy bank: no gold, but emptied and no longer shown by itself.
  user.SetIsAutomaticPiggyBankShowAvailable(true);
  // The record holds 0 gold, so the gold step is skipped and no gold event is raised, yet the
  // reset and the flag are still written.
  rewards.ClaimPurchaseReward(rewards.CalculatePurchaseReward(ProductTypes::PiggyBank));
  EXPECT_EQ(user.GetPiggyBankCollectedGoldCount(), 0);
  EXPECT_FALSE(user.GetIsAutomaticPiggyBankShowAvailable());
  // A full one: the gold collected at the purchase.
  user.SetPiggyBankCollectedGoldCount(1250);
  const int gold = user.GetGold();
  rewards.ClaimPurchaseReward(rewards.CalculatePurchaseReward(ProductTypes::PiggyBank));
  EXPECT_EQ(user.GetGold(), gold + 1250);
  EXPECT_EQ(user.GetPiggyBankCollectedGoldCount(), 0);
  // Of the four claims so far only the bank of 1250 held gold, so a zero amount raises no event.
  EXPECT_EQ(goldEvents, 1);

  // Nothing to grant, still told.
  rewards.ClaimPurchaseReward(rewards.CalculatePurchaseReward(ProductTypes::Goldfree));
  EXPECT_EQ(user.GetGold(), gold + 1250);
  // The subscription, RemoveAds, PiggyBank twice and Goldfree: five claims, five events.
  EXPECT_EQ(claims, 5);
}

TEST(RewardControllerTest, PowerUpEntriesBelowOneGrantNothingAndAreLogged) {
  StartedGame game;
  UserController& user = game.User();
  // A copy taken before the claims, so the whole stock can be compared afterwards.
  const std::vector<PowerUpDTO> stock = user.GetPowerUpList();
  int bought = 0;
  game.Registry().PowerUpController->PowerUpBought.Subscribe([&](PowerUpTypes) { ++bought; });
  PurchaseReward reward;
  // Three ways to be refused: an amount of 0, a negative amount, and type None with a valid amount
  // of 5.
  reward.PowerUpRewardList = {{PowerUpTypes::Hint, 0}, {PowerUpTypes::Shuffle, -4}, {PowerUpTypes::None, 5}};
  game.Rewards().ClaimPurchaseReward(reward);
  game.Rewards().ClaimDailyReward(DailyReward(-1, {{PowerUpTypes::Magnet, 0}}));
  // The value 9 is no member of the enum, so the entry is refused although its amount is 2.
  game.Rewards().ClaimQuestRewardChest(
      QuestReward(QuestTypes::ReachLevel, 0, 0, 0, {{static_cast<PowerUpTypes>(9), 2}}));
  EXPECT_EQ(user.GetPowerUpList(), stock);
  EXPECT_EQ(bought, 0);
  // Three from the purchase, one from the daily chest and one from the quest chest.
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "grants nothing"), 5);
  // A wheel slice or a prize without a power-up carries an empty entry: quietly nothing.
  game.Rewards().ClaimWheelOfFortuneReward(WheelOfFortuneReward(0, 0, PowerUpDTO{}));
  // Both records leave the power-up amount at its default, which the claims test before they call
  // the grant helper, so the count stays at 5.
  game.Rewards().ClaimTournamentReward(TournamentReward(0, PowerUpDTO{}));
  EXPECT_EQ(game.world.CountLog(engine::LogType::Warning, "grants nothing"), 5);
}

TEST(RewardControllerTest, InfiniteLivesPastTheLargestSecondCountAreCapped) {
  StartedGame game;
  UserController& user = game.User();
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();
  // 30 minutes is 1800 seconds from now.
  game.Rewards().ClaimWheelOfFortuneReward(WheelOfFortuneReward(0, 30, PowerUpDTO{}));
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), now + 30 * 60);
  game.Rewards().ClaimWheelOfFortuneReward(WheelOfFortuneReward(0, 10, PowerUpDTO{}));
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), now + 40 * 60) << "running time is extended";

  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // This many minutes times 60 no longer fits in 32 bits; the stored time has to stop at the
  // largest value and not wrap to a time in the past.
  game.Rewards().ClaimWheelOfFortuneReward(WheelOfFortuneReward(0, kMax, PowerUpDTO{}));
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), kMax);
  // Adds 38400 minutes to a time that is already at the limit, this time through the purchase
  // claim.
  game.Rewards().ClaimPurchaseReward(game.Rewards().CalculatePurchaseReward(ProductTypes::IncrementalOffer18));
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), kMax);
  // At least one warning for each of the two capped claims; a lower bound leaves room for further
  // log lines.
  EXPECT_GE(game.world.CountLog(engine::LogType::Warning, "capped"), 2);
}

TEST(RewardControllerTest, TheDailyChestHoldsGoldOrOnePowerUp) {
  StartedGame game;
  std::map<std::string, int> seen;
  // With even draws a given power-up comes up once in six, so the chance that 300 draws miss one
  // is far below one in a billion.
  for (int i = 0; i < 300; ++i) {
    const DailyReward r = game.Rewards().CalculateDailyReward();
    if (r.GoldRewardAmount == 30) {
      EXPECT_TRUE(r.PowerUpRewardList.empty());
      ++seen["30 gold"];
      continue;
    }
    // A hard stop, because the next lines read the first entry of the list.
    ASSERT_EQ(r.GoldRewardAmount, -1);
    ASSERT_EQ(r.PowerUpRewardList.size(), 1u);
    const PowerUpDTO& p = r.PowerUpRewardList[0];
    // Magnet and ExtraTime come singly, Hint and Shuffle in pairs.
    const bool boost = p.powerUpType == PowerUpTypes::Magnet || p.powerUpType == PowerUpTypes::ExtraTime;
    EXPECT_EQ(p.powerUpAmount, boost ? 1 : 2) << ToString(p.powerUpType);
    ++seen[ToString(p.powerUpType)];
  }
  // The gold chest and the four power-ups: all five outcomes were seen and no sixth.
  EXPECT_EQ(seen.size(), 5u);

  const int gold = game.User().GetGold();
  const std::int32_t magnets = Stock(game.User(), PowerUpTypes::Magnet);
  // Built by hand, since a drawn chest would make the expected stock depend on chance.
  game.Rewards().ClaimDailyReward(DailyReward(-1, {{PowerUpTypes::Magnet, 1}}));
  EXPECT_EQ(game.User().GetGold(), gold) << "gold -1 grants no gold";
  EXPECT_EQ(Stock(game.User(), PowerUpTypes::Magnet), magnets + 1);
  game.Rewards().ClaimDailyReward(DailyReward(30, {}));
  EXPECT_EQ(game.User().GetGold(), gold + 30);
}

TEST(RewardControllerTest, AQuestChestDrawsFromTheUnlockedPowerUps) {
  StartedGame game;
  using T = PowerUpTypes;
  // No list at all and a list of one type must both give the fallback, even though the one type
  // here is Magnet and not Hint.
  for (const auto& list : {std::optional<std::vector<T>>{}, std::optional<std::vector<T>>{std::vector<T>{T::Magnet}}}) {
    const QuestReward r = RewardController::CalculateQuestRewardChest(QuestTypes::CollectStar, list);
    EXPECT_EQ(r.PowerUpRewardList, (std::vector<PowerUpDTO>{{T::Hint, 2}})) << "fewer than two types: Hint x2";
    EXPECT_EQ(r.QuestType, QuestTypes::CollectStar);
  }
  // The member form reads the unlocked types from the game, and a fresh game gives the fallback
  // too.
  EXPECT_EQ(game.Rewards().CalculateQuestRewardChest(QuestTypes::ReachLevel).PowerUpRewardList,
            (std::vector<PowerUpDTO>{{T::Hint, 2}}));
  std::set<std::string> shapes;
  // Passed by value in each round, so the shuffle inside never changes this list.
  const std::vector<T> unlocked = {T::Hint, T::Shuffle, T::Magnet, T::ExtraTime};
  for (int i = 0; i < 200; ++i) {
    const QuestReward r = RewardController::CalculateQuestRewardChest(QuestTypes::ReachLevel, unlocked);
    // The ends of the gold draw, both included: 4 and 20.
    EXPECT_GE(r.GoldRewardAmount, 4);
    EXPECT_LE(r.GoldRewardAmount, 20);
    EXPECT_EQ(r.LifeRewardAmount, 0);
    EXPECT_EQ(r.InfiniteLifeRewardMinutes, 0);
    std::int32_t units = 0;
    for (const PowerUpDTO& p : r.PowerUpRewardList) {
      units += p.powerUpAmount;
      EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), p.powerUpType), unlocked.end());
    }
    // Either one entry of 2 or two entries of 1, never more or less in total.
    EXPECT_EQ(units, 2);
    shapes.insert(r.PowerUpRewardList.size() == 1 ? "one x2" : "two x1");
  }
  // The mixed chest has a share of one quarter, so 200 rounds practically always contain both
  // shapes.
  EXPECT_EQ(shapes.size(), 2u);

  const int gold = game.User().GetGold();
  // Emptied so that Shuffle counts as never held: the claim starts it at 3 and adds 1.
  game.User().SetPowerUpList({});
  game.Rewards().ClaimQuestRewardChest(QuestReward(QuestTypes::ReachLevel, 0, 0, 12, {{T::Shuffle, 1}}));
  EXPECT_EQ(game.User().GetGold(), gold + 12);
  EXPECT_EQ(Stock(game.User(), T::Shuffle), 4) << "a type never held starts at 3";
}

TEST(RewardControllerTest, AQuestChestHoldsOnlyWhatThePlayersLevelHasUnlocked) {
  StartedGame game;
  using T = PowerUpTypes;
  struct Row {
    std::int32_t level;
    std::set<T> possible;
  };
  // Levels 6 and 7 lie on either side of the point where a second type unlocks; below it the chest
  // can only hold Hint. At level 12 all four types are possible.
  const Row rows[] = {
      {1, {T::Hint}},
      {6, {T::Hint}},
      {7, {T::Hint, T::Shuffle}},
      {12, {T::Hint, T::Shuffle, T::Magnet, T::ExtraTime}},
  };
  for (const Row& row : rows) {
    // The same game is used for all rows; setting the level is enough, because the unlocked types
    // are looked up again in each call.
    game.User().SetUserLevel(row.level);
    std::set<T> seen;
    for (int i = 0; i < 200; ++i) {
      for (const PowerUpDTO& p : game.Rewards().CalculateQuestRewardChest(QuestTypes::ReachLevel).PowerUpRewardList) {
        seen.insert(p.powerUpType);
      }
    }
    // Equal sets show both that no locked type appeared and that each unlocked one did.
    EXPECT_EQ(seen, row.possible) << "level " << row.level;
  }
}

TEST(RewardControllerTest, SubscriptionTeamAndTournamentRewards) {
  StartedGame game;
  UserController& user = game.User();
  RewardController& rewards = game.Rewards();
  LifeController& lives = *game.Registry().LifeController;
  const int now = game.Registry().TimeController->GetClientUTCTimestamp();

  EXPECT_EQ(rewards.CalculateSubscriptionReward(), SubscriptionReward(60, 200));
  // Lives return one every 1800 seconds, so being full 5400 seconds from now means that three of
  // the five are missing.
  user.SetFullLifeTimestamp(now + 3 * 1800);  // 2 of 5 lives
  ASSERT_EQ(lives.GetCurrentLife(), 2);
  int gold = user.GetGold();
  rewards.ClaimSubscriptionReward(rewards.CalculateSubscriptionReward());
  EXPECT_EQ(user.GetFullLifeTimestamp(), now) << "lives are refilled first";
  // 60 minutes of infinite lives on top of the refill.
  EXPECT_EQ(user.GetInfiniteLifeTimestamp(), now + 3600);
  // The expected balance moves on inside the assertion, which works because EXPECT_EQ evaluates
  // each argument once; the checks below build on it.
  EXPECT_EQ(user.GetGold(), gold += 200);

  EXPECT_EQ(rewards.CalculateGuildStarChestReward(),
            GuildStarChestReward(0, 250, {{PowerUpTypes::Hint, 5}, {PowerUpTypes::Shuffle, 5}}));
  const std::int32_t hints = Stock(user, PowerUpTypes::Hint);
  rewards.ClaimGuildStarChestReward(rewards.CalculateGuildStarChestReward());
  EXPECT_EQ(user.GetGold(), gold += 250);
  EXPECT_EQ(Stock(user, PowerUpTypes::Hint), hints + 5);
  rewards.ClaimGuildTournamentReward(GuildTournamentReward(75));
  EXPECT_EQ(user.GetGold(), gold += 75);
  // A made-up prize with both gold and a power-up, unlike the prizes below, which hold one or the
  // other.
  rewards.ClaimTournamentReward(TournamentReward(1000, {PowerUpTypes::Shuffle, 2}));
  EXPECT_EQ(user.GetGold(), gold += 1000);

  // Covers each prize step and its edges: 4 and 10 are the ends of the Hint range, while 11, 0 and
  // -1 are ranks without a prize.
  const struct {
    int rank;
    TournamentReward prize;
  } prizes[] = {
      {1, TournamentReward(1000, {})},
      {2, TournamentReward(500, {})},
      {3, TournamentReward(250, {})},
      {4, TournamentReward(0, {PowerUpTypes::Hint, 5})},
      {10, TournamentReward(0, {PowerUpTypes::Hint, 5})},
      {11, TournamentReward()},
      {0, TournamentReward()},
      {-1, TournamentReward()},
  };
  for (const auto& row : prizes) {
    EXPECT_EQ(rewards.CalculateTournamentReward(row.rank), row.prize) << "rank " << row.rank;
  }
  const std::int32_t hintsBefore = Stock(user, PowerUpTypes::Hint);
  // Rank 7 lies inside the range whose ends were checked above.
  rewards.ClaimTournamentReward(rewards.CalculateTournamentReward(7));
  EXPECT_EQ(Stock(user, PowerUpTypes::Hint), hintsBefore + 5);
  EXPECT_EQ(user.GetGold(), gold) << "ranks 4 to 10 win no gold";
}

TEST(RewardControllerTest, TheFlyingChestFollowsThePlayersLevel) {
  StartedGame game;
  UserController& user = game.User();
  RewardController& rewards = game.Rewards();
  // The last level of the gold tier; 5 and 9 then bracket the Hint tier, and 10 opens the random
  // one.
  user.SetUserLevel(4);
  EXPECT_EQ(rewards.CalculateFlyingChestReward(), FlyingChestReward(0, 10, {}));
  user.SetUserLevel(5);
  EXPECT_EQ(rewards.CalculateFlyingChestReward(), FlyingChestReward(0, 0, {{PowerUpTypes::Hint, 1}}));
  user.SetUserLevel(9);
  EXPECT_EQ(rewards.CalculateFlyingChestReward(), FlyingChestReward(0, 0, {{PowerUpTypes::Hint, 1}}));
  user.SetUserLevel(10);
  std::set<PowerUpTypes> types;
  // With two equally likely types, 100 draws practically never show only one of them.
  for (int i = 0; i < 100; ++i) {
    const FlyingChestReward r = rewards.CalculateFlyingChestReward();
    // Stops the test before an empty list would be indexed.
    ASSERT_EQ(r.PowerUpRewardList.size(), 1u);
    EXPECT_EQ(r.PowerUpRewardList[0].powerUpAmount, 1);
    types.insert(r.PowerUpRewardList[0].powerUpType);
  }
  EXPECT_EQ(types, (std::set<PowerUpTypes>{PowerUpTypes::Hint, PowerUpTypes::Shuffle}));

  int bought = 0;
  game.Registry().PowerUpController->PowerUpBought.Subscribe([&](PowerUpTypes) { ++bought; });
  const int gold = user.GetGold();
  // No tier gives gold and a power-up together; this record checks both writes in one claim.
  rewards.ClaimFlyingChestReward(FlyingChestReward(0, 10, {{PowerUpTypes::Shuffle, 1}}));
  EXPECT_EQ(user.GetGold(), gold + 10);
  EXPECT_EQ(bought, 1) << "through the purchase path";
}

}  // namespace
