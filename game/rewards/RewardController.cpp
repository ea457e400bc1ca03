/*
 * Works out what each reward source gives as a plain record and, in a separate call, writes such a
 * record to the player's profile. The Calculate side reads tables, constants, the profile, other
 * controllers or the shared random generator and writes nothing to the profile. The Claim side
 * skips amounts of zero or less, so 0 and -1 both mean nothing to grant, and passes the rest to
 * the small write helpers at the end. Purchases differ: they also set flags, count bought gold and
 * raise an event. Start has to run first, because both sides reach the other controllers through
 * the refs it fills.
 */
#include "game/rewards/RewardController.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/CommonUtil.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/powerups/PowerUpController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/monetisation/SubscriptionController.h"
#include "game/profile/UserController.h"
#include "game/rankings/TournamentController.h"
#include "game/rewards/LifeController.h"

namespace orvane {
namespace {

// Gold, infinite-life minutes and the amount of each of the four power-ups of a product that
// grants only amounts.
struct ProductAmounts {
  ProductTypes productType;
  std::int32_t gold;
  std::int32_t infiniteLifeMinutes;
  // Zero means no power-up list at all; four entries of 0 would each be refused and logged when
  // claimed.
  std::int32_t eachPowerUp;
};

// A product may also appear in the switch of CalculatePurchaseReward, which adds what amounts
// can't express: BeginnerBundle takes 500 gold, 60 minutes and 5 of each power-up from here and
// its purchased flag from there.
constexpr ProductAmounts kProductAmounts[] = {
    {ProductTypes::Gold150, 150, 0, 0},
    {ProductTypes::Gold500, 500, 0, 0},
    {ProductTypes::Gold1000, 1000, 0, 0},
    {ProductTypes::Gold2000, 2000, 0, 0},
    {ProductTypes::Gold4000, 4000, 0, 0},
    {ProductTypes::Gold8000, 8000, 0, 0},
    {ProductTypes::BeginnerBundle, 500, 60, 5},
    {ProductTypes::MasterBundle, 300, 0, 1},
    {ProductTypes::SuperBundle, 1200, 0, 4},
    {ProductTypes::MegaBundle, 2000, 360, 10},
    {ProductTypes::GiantBundle, 6800, 720, 20},
    {ProductTypes::LegendaryBundle, 12800, 1440, 40},
    {ProductTypes::SpecialDayOffer, 1000, 2880, 10},
    {ProductTypes::IncrementalOffer1, 400, 60, 1},
    {ProductTypes::IncrementalOffer2, 800, 120, 3},
    {ProductTypes::IncrementalOffer3, 1500, 180, 5},
    {ProductTypes::IncrementalOffer4, 3600, 480, 12},
    {ProductTypes::IncrementalOffer8, 8200, 720, 28},
    {ProductTypes::IncrementalOffer9, 15000, 1080, 50},
    {ProductTypes::IncrementalOffer10, 38000, 1440, 120},
    {ProductTypes::IncrementalOffer11, 78000, 2880, 260},
    {ProductTypes::IncrementalOffer12, 6500, 2880, 65},
    {ProductTypes::IncrementalOffer13, 10000, 3600, 100},
    {ProductTypes::IncrementalOffer14, 16000, 5700, 160},
    {ProductTypes::IncrementalOffer15, 25000, 9000, 250},
    {ProductTypes::IncrementalOffer16, 36000, 13200, 360},
    {ProductTypes::IncrementalOffer17, 65000, 24000, 650},
    {ProductTypes::IncrementalOffer18, 110000, 38400, 1100},
};

// The subscription kind of each subscription pack.
constexpr std::pair<ProductTypes, SubscriptionTypes> kSubscriptionPacks[] = {
    {ProductTypes::SubscriptionPackWeekly1, SubscriptionTypes::SubscriptionWeeklyCheap},
    {ProductTypes::SubscriptionPackMonthly1, SubscriptionTypes::SubscriptionMonthlyCheap},
    {ProductTypes::SubscriptionPackYearly1, SubscriptionTypes::SubscriptionYearlyCheap},
    {ProductTypes::SubscriptionPackWeekly2, SubscriptionTypes::SubscriptionWeeklyExpensive},
    {ProductTypes::SubscriptionPackMonthly2, SubscriptionTypes::SubscriptionMonthlyExpensive},
    {ProductTypes::SubscriptionPackYearly2, SubscriptionTypes::SubscriptionYearlyExpensive},
};

// The list order is the order of the grants, and so of the events the purchase path raises.
std::vector<PowerUpDTO> EachPowerUp(std::int32_t amount) {
  return {{PowerUpTypes::Hint, amount},
          {PowerUpTypes::Shuffle, amount},
          {PowerUpTypes::Magnet, amount},
          {PowerUpTypes::ExtraTime, amount}};
}

// A uniform real in [0, 1).
double UniformUnit() { return engine::Random::Global().NextDouble(); }

}  // namespace

void RewardController::Start() {
  // With no registry the refs stay unset, which is why later code tests what Get returns before
  // using it.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _syncController = registry->SyncController;
    _lifeController = registry->LifeController;
    _powerUpController = registry->PowerUpController;
    _tournamentController = registry->TournamentController;
    _subscriptionController = registry->SubscriptionController;
    _advertisementController = registry->AdvertisementController;
  }
}

// ---- Purchases --------------------------------------------------------------------------------

PurchaseReward RewardController::CalculatePurchaseReward(ProductTypes productType) {
  PurchaseReward reward;
  reward.ProductType = productType;
  // The scan doesn't stop at a match, so a product should have one row here: a later row would
  // overwrite the gold and minutes of an earlier one.
  for (const ProductAmounts& row : kProductAmounts) {
    if (row.productType != productType) continue;
    reward.GoldRewardAmount = row.gold;
    reward.InfiniteLifeRewardMinutes = row.infiniteLifeMinutes;
    if (row.eachPowerUp > 0) reward.PowerUpRewardList = EachPowerUp(row.eachPowerUp);
  }
  // The subscription packs have no row in the amounts table, so their records carry the flag and
  // the kind but no gold, minutes or power-ups.
  for (const auto& [pack, subscription] : kSubscriptionPacks) {
    if (pack != productType) continue;
    reward.IsRemoveAdsSubscription = true;
    reward.SubscriptionType = subscription;
  }
  // May be null; the two cases that read the profile then fall back to a fixed amount.
  const UserController* user = _userController.Get();
  switch (productType) {
    case ProductTypes::BeginnerBundle: reward.IsBeginnerBundlePurchased = true; break;
    case ProductTypes::RemoveAds: reward.IsRemoveAds = true; break;
    case ProductTypes::RemoveAdsOffer:
      reward.IsRemoveAds = true;
      // The 200 gold is only for a player who has not yet removed ads for good; a running
      // subscription does not count here. Claiming sets that flag, so the record must be
      // calculated before the claim: afterwards the same product gives 0. Without a profile the
      // full 200 is used.
      reward.GoldRewardAmount = user != nullptr && user->IsAdsRemoved() ? 0 : kRemoveAdsOfferGold;
      break;
    case ProductTypes::PiggyBank:
      // Read now, just before the claim empties the piggy bank: the gold collected at purchase time.
      reward.IsPiggyBankPurchased = true;
      // The amount is copied into the record, so a bank of 700 still pays 700 after the claim has
      // reset the counter.
      reward.GoldRewardAmount = user != nullptr ? user->GetPiggyBankCollectedGoldCount() : 0;
      break;
    default: break;
  }
  return reward;
}

// Nothing marks a record as used: a second call with the same record adds its gold, minutes and
// power-ups again, so call it once for each purchase.
void RewardController::ClaimPurchaseReward(const PurchaseReward& purchaseReward) {
  UserController* user = _userController.Get();
  AdvertisementController* ads = _advertisementController.Get();
  if (user == nullptr) {
    engine::Debug::LogError("RewardController: no profile store: the purchase reward is not granted");
  } else {
    if (purchaseReward.IsRemoveAds) {
      user->SetAdsRemoved(true);
      // The flag is stored even when there is no advertisement controller to hide the banner.
      if (ads != nullptr) ads->HideBanner();
    }
    // Kept apart from the permanent flag, so that the end of a subscription can bring ads back
    // without touching a bought removal.
    if (purchaseReward.IsRemoveAdsSubscription) {
      user->SetAdsRemovedSubscription(true);
      if (ads != nullptr) ads->HideBanner();
    }
    if (purchaseReward.IsBeginnerBundlePurchased) user->SetBeginnerBundlePurchased(true);
    if (purchaseReward.IsPiggyBankPurchased) {
      // Emptying the bank before the gold is added loses nothing, since the amount already sits in
      // the record.
      user->ResetPiggyBankCollectedGoldCount();
      user->SetIsAutomaticPiggyBankShowAvailable(false);
    }
    // Written directly and not through AddGold, because bought gold must also count towards the
    // purchased total: a BeginnerBundle adds 500 to both numbers.
    if (purchaseReward.GoldRewardAmount > 0) {
      user->AddGold(purchaseReward.GoldRewardAmount);
      user->AddPurchasedTotalGoldCount(purchaseReward.GoldRewardAmount);
    }
    // CalculatePurchaseReward leaves the lives at 0, so this serves records filled in elsewhere.
    if (purchaseReward.LifeRewardAmount > 0) EarnLife(purchaseReward.LifeRewardAmount);
    if (purchaseReward.InfiniteLifeRewardMinutes > 0)
      InfiniteLifeWithoutFullLife(purchaseReward.InfiniteLifeRewardMinutes);
    // The kind in the record only decides whether to start a subscription; the controller is given
    // the product and derives the kind from it.
    if (purchaseReward.SubscriptionType != SubscriptionTypes::None) {
      if (SubscriptionController* subscription = _subscriptionController.Get()) {
        subscription->StartSubscription(purchaseReward.ProductType);
      } else {
        engine::Debug::LogError("RewardController: no subscription controller: the subscription is not started");
      }
    }
    for (const PowerUpDTO& powerUp : purchaseReward.PowerUpRewardList) GrantThroughPurchase(powerUp);
  }
  // Raised on both branches, so listeners also hear of a claim that had nothing to grant or found
  // no profile.
  VexoActionExtension::SafeInvoke(OnPurchaseRewardClaimed, purchaseReward);
}

// ---- Daily chest, quests, subscription ---------------------------------------------------------

DailyReward RewardController::CalculateDailyReward() {
  // The upper bound is excluded, so kind is 0, 1 or 2: gold, a single Magnet or ExtraTime, or a
  // pair of Hint or Shuffle. With even draws gold comes in one chest of three and each power-up in
  // one of six. Each call draws anew, so the record shown to the player must be the one that is
  // claimed.
  const int kind = engine::Random::Range(0, 3);
  if (kind == 0) return DailyReward(kDailyChestGold, {});
  if (kind == 1) {
    const PowerUpTypes type = engine::Random::Range(0, 2) == 0 ? PowerUpTypes::Magnet : PowerUpTypes::ExtraTime;
    // The -1 stands for no gold; the claim tests for more than zero and never adds it.
    return DailyReward(-1, {{type, 1}});
  }
  const PowerUpTypes type = engine::Random::Range(0, 2) == 0 ? PowerUpTypes::Hint : PowerUpTypes::Shuffle;
  return DailyReward(-1, {{type, 2}});
}

void RewardController::ClaimDailyReward(const DailyReward& dailyReward) {
  if (dailyReward.GoldRewardAmount > 0) AddGold(dailyReward.GoldRewardAmount);
  for (const PowerUpDTO& powerUp : dailyReward.PowerUpRewardList) GrantToStock(powerUp);
}

// Without a power-up controller the list stays unset, which gives the same fallback chest as a
// list that is too short.
QuestReward RewardController::CalculateQuestRewardChest(QuestTypes questType) {
  std::optional<std::vector<PowerUpTypes>> unlocked;
  if (const PowerUpController* powerUps = _powerUpController.Get()) unlocked = powerUps->GetUnlockedPowerUpTypesList();
  return CalculateQuestRewardChest(questType, std::move(unlocked));
}

// Taking the list by value means the shuffle reorders a copy and leaves the caller's list as it
// was.
QuestReward RewardController::CalculateQuestRewardChest(QuestTypes questType,
                                                        std::optional<std::vector<PowerUpTypes>> unlockedPowerUpTypes) {
  std::vector<PowerUpDTO> entries;
  // The number of power-up pieces in the chest. Each branch below must add up to it, because the
  // gold is derived from it.
  constexpr std::int32_t units = 2;
  // Two types are the minimum, since the mixed chest takes one from each end of the list and they
  // have to differ.
  if (!unlockedPowerUpTypes || unlockedPowerUpTypes->size() < 2) {
    entries.push_back({PowerUpTypes::Hint, 2});
  } else {
    std::vector<PowerUpTypes>& types = *unlockedPowerUpTypes;
    // After the shuffle the first and last entries are two random picks that can't be the same
    // element, so no redraw is needed.
    CommonUtil::ShuffleList(types);
    // The second draw happens only if the first falls below 0.5, so the shares are one half, one
    // quarter and one quarter. Both ends of a shuffled list are equally random, so a player sees
    // two of one type in three chests out of four and one each of two types in the fourth.
    if (UniformUnit() >= 0.5) {
      entries.push_back({types.back(), 2});
    } else if (UniformUnit() < 0.5) {
      entries.push_back({types.front(), 2});
    } else {
      entries.push_back({types.front(), 1});
      entries.push_back({types.back(), 1});
    }
  }
  const std::int32_t remaining = 3 - units;
  // With 2 units, remaining is 1 and the second term is 20 * 0, so the gold is a draw from 4 to
  // 20, as the bound 21 is excluded. One more remaining unit would add a flat 20.
  const std::int32_t gold = remaining >= 1 ? engine::Random::Range(4, 21) + 20 * (remaining - 1) : 0;
  return QuestReward(questType, 0, 0, gold, std::move(entries));
}

void RewardController::ClaimQuestRewardChest(const QuestReward& questReward) {
  // Quest chests calculated here hold 0 lives and 0 minutes; these two lines serve records built
  // elsewhere.
  if (questReward.LifeRewardAmount > 0) EarnLife(questReward.LifeRewardAmount);
  if (questReward.InfiniteLifeRewardMinutes > 0) InfiniteLifeWithoutFullLife(questReward.InfiniteLifeRewardMinutes);
  if (questReward.GoldRewardAmount > 0) AddGold(questReward.GoldRewardAmount);
  for (const PowerUpDTO& powerUp : questReward.PowerUpRewardList) GrantToStock(powerUp);
}

// 60 minutes of infinite lives and 200 gold.
SubscriptionReward RewardController::CalculateSubscriptionReward() { return SubscriptionReward(60, 200); }

void RewardController::ClaimSubscriptionReward(const SubscriptionReward& subscriptionReward) {
  if (subscriptionReward.InfiniteLifeRewardMinutes > 0) {
    if (LifeController* life = _lifeController.Get()) {
      // Called directly and not through the helper below, because a subscriber's lives are
      // refilled as well as made infinite. If the controller is missing, the gold is still
      // granted.
      life->InfiniteLifeWithFullLife(subscriptionReward.InfiniteLifeRewardMinutes);
    } else {
      engine::Debug::LogError("RewardController: no lives controller: the infinite lives are not granted");
    }
  }
  if (subscriptionReward.GoldRewardAmount > 0) AddGold(subscriptionReward.GoldRewardAmount);
}

// ---- Tournaments, teams, flying chest, wheel -------------------------------------------------

TournamentReward RewardController::CalculateTournamentReward(int tournamentRank) {
  if (TournamentController* tournament = _tournamentController.Get()) {
    // The prize table belongs to the tournament controller; a rank that wins nothing comes back as
    // an empty record.
    return tournament->GetAppropriateTournamentReward(tournamentRank);
  }
  engine::Debug::LogError("RewardController: no tournament controller: rank " + std::to_string(tournamentRank) +
                          " gets an empty reward");
  return TournamentReward();
}

void RewardController::ClaimTournamentReward(TournamentReward tournamentReward) {
  if (tournamentReward.GoldRewardAmount > 0) AddGold(tournamentReward.GoldRewardAmount);
  // The amount is tested here because a prize without a power-up carries an empty entry, which
  // GrantToStock would log as a warning.
  if (tournamentReward.PowerUpReward.powerUpAmount > 0) GrantToStock(tournamentReward.PowerUpReward);
}

GuildStarChestReward RewardController::CalculateGuildStarChestReward() {
  return GuildStarChestReward(0, 250, {{PowerUpTypes::Hint, 5}, {PowerUpTypes::Shuffle, 5}});
}

void RewardController::ClaimGuildStarChestReward(GuildStarChestReward guildStarChestReward) {
  if (guildStarChestReward.LifeRewardAmount > 0) EarnLife(guildStarChestReward.LifeRewardAmount);
  if (guildStarChestReward.GoldRewardAmount > 0) AddGold(guildStarChestReward.GoldRewardAmount);
  for (const PowerUpDTO& powerUp : guildStarChestReward.PowerUpRewardList) GrantToStock(powerUp);
}

void RewardController::ClaimGuildTournamentReward(GuildTournamentReward guildTournamentReward) {
  if (guildTournamentReward.GoldRewardAmount > 0) AddGold(guildTournamentReward.GoldRewardAmount);
}

FlyingChestReward RewardController::CalculateFlyingChestReward() {
  const UserController* user = _userController.Get();
  // Without a profile the level counts as 0, which leads to the lowest tier.
  const std::int32_t level = user != nullptr ? user->GetUserLevel() : 0;
  // Level 4 still gets 10 gold, levels 5 to 9 get a Hint, and from level 10 each call draws Hint
  // or Shuffle.
  if (level < 5) return FlyingChestReward(0, 10, {});
  if (level < 10) return FlyingChestReward(0, 0, {{PowerUpTypes::Hint, 1}});
  return FlyingChestReward(0, 0, {{UniformUnit() < 0.5 ? PowerUpTypes::Hint : PowerUpTypes::Shuffle, 1}});
}

void RewardController::ClaimFlyingChestReward(const FlyingChestReward& flyingChestReward) {
  if (flyingChestReward.LifeRewardAmount > 0) EarnLife(flyingChestReward.LifeRewardAmount);
  if (flyingChestReward.GoldRewardAmount > 0) AddGold(flyingChestReward.GoldRewardAmount);
  // Takes the purchase path, unlike the other chests, so listeners for bought power-ups are told.
  for (const PowerUpDTO& powerUp : flyingChestReward.PowerUpRewardList) GrantThroughPurchase(powerUp);
}

void RewardController::ClaimWheelOfFortuneReward(const WheelOfFortuneReward& wheelOfFortuneReward) {
  if (wheelOfFortuneReward.GoldRewardAmount > 0) AddGold(wheelOfFortuneReward.GoldRewardAmount);
  if (wheelOfFortuneReward.InfiniteLifeRewardMinutes > 0) {
    InfiniteLifeWithoutFullLife(wheelOfFortuneReward.InfiniteLifeRewardMinutes);
  }
  // A slice without a power-up holds an empty entry, skipped here before it can cause a warning.
  if (wheelOfFortuneReward.PowerUpReward.powerUpAmount > 0) GrantToStock(wheelOfFortuneReward.PowerUpReward);
}

// ---- Writes -------------------------------------------------------------------------------

void RewardController::AddGold(std::int32_t gold) {
  // Skips quietly without a profile, whereas the two lives helpers log an error.
  if (UserController* user = _userController.Get()) user->AddGold(gold);
}

void RewardController::EarnLife(std::int32_t lives) {
  if (LifeController* life = _lifeController.Get()) {
    life->EarnLife(lives);
  } else {
    engine::Debug::LogError("RewardController: no lives controller: the lives are not granted");
  }
}

// Leaves the number of ordinary lives alone; only the subscription claim asks for a refill too.
void RewardController::InfiniteLifeWithoutFullLife(std::int32_t minutes) {
  if (LifeController* life = _lifeController.Get()) {
    life->InfiniteLifeWithoutFullLife(minutes);
  } else {
    engine::Debug::LogError("RewardController: no lives controller: the infinite lives are not granted");
  }
}

bool RewardController::IsGrantable(const PowerUpDTO& powerUp) const {
  // A number cast to the enum can lie outside its members, so the type is checked as well as the
  // amount. A refused entry is only skipped: the loops in the claims go on to the next one.
  if (powerUp.powerUpAmount >= 1 && powerUp.powerUpType != PowerUpTypes::None && IsDefined(powerUp.powerUpType)) {
    return true;
  }
  engine::Debug::LogWarning("RewardController: a power-up entry of " + ToString(powerUp.powerUpType) + " x" +
                            std::to_string(powerUp.powerUpAmount) + " grants nothing");
  return false;
}

void RewardController::GrantToStock(const PowerUpDTO& powerUp) {
  // Checked before the profile is looked up, so a bad entry is logged even when there is nowhere
  // to write it.
  if (!IsGrantable(powerUp)) return;
  if (UserController* user = _userController.Get())
    user->IncreasePowerUpAmount(powerUp.powerUpType, powerUp.powerUpAmount);
}

void RewardController::GrantThroughPurchase(const PowerUpDTO& powerUp) {
  if (!IsGrantable(powerUp)) return;
  if (PowerUpController* powerUps = _powerUpController.Get()) {
    // One call for the whole entry, so 5 Hints raise one bought event and not five.
    powerUps->BuyPowerUpWithoutGold(powerUp.powerUpType, powerUp.powerUpAmount);
  } else {
    engine::Debug::LogError("RewardController: no power-up controller: " + ToString(powerUp.powerUpType) +
                            " is not granted");
  }
}

}  // namespace orvane
