#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/profile/PowerUpDTO.h"
#include "game/profile/ProductTypes.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/FlyingChestReward.h"
#include "game/rewards/GuildStarChestReward.h"
#include "game/rewards/GuildTournamentReward.h"
#include "game/rewards/PurchaseReward.h"
#include "game/rewards/QuestReward.h"
#include "game/rewards/SubscriptionReward.h"
#include "game/rewards/TournamentReward.h"
#include "game/rewards/WheelOfFortuneReward.h"

namespace orvane {

class UserController;
class SyncController;
class LifeController;
class PowerUpController;
class TournamentController;
class SubscriptionController;
class AdvertisementController;

// What every reward source is worth, and its granting. A Calculate... operation computes a
// source's reward record (random draws through the engine's Random); the matching Claim...
// operation grants a record to the profile at once, locally and silently: it writes through
// UserController, LifeController and PowerUpController (each write saves the profile), shows and
// sends nothing; the calling screen plays the fly-ins. Computing and granting are apart so a screen
// can show a chest's content before it grants it. Power-ups go either to the stock
// (UserController::IncreasePowerUpAmount) or through the purchase path
// (PowerUpController::BuyPowerUpWithoutGold, which also tells the power-up screens); in both a
// type never held starts at 3. A power-up entry of less than 1 grants nothing and is logged.
// A long-lived controller of the registry; it keeps no reward state.
class RewardController : public engine::Component {
 public:
  static constexpr std::int32_t kRemoveAdsOfferGold = 200;
  static constexpr std::int32_t kDailyChestGold = 30;

  // Raised at the end of every ClaimPurchaseReward with the record granted.
  engine::Event<const PurchaseReward&> OnPurchaseRewardClaimed;

  void Start() override;

  // The product's reward; a product outside the table (Goldfree included) gives an empty record.
  PurchaseReward CalculatePurchaseReward(ProductTypes productType);
  // Flags (hiding the banner when ads go), gold, lives, minutes, the subscription, power-ups
  // through the purchase path, then OnPurchaseRewardClaimed.
  void ClaimPurchaseReward(const PurchaseReward& purchaseReward);
  DailyReward CalculateDailyReward();
  void ClaimDailyReward(const DailyReward& dailyReward);
  // The chest of the unlocked power-up types; with fewer than two types, Hint x2.
  QuestReward CalculateQuestRewardChest(QuestTypes questType);
  // The same rule over a given list of unlocked types (none: no list); the list is shuffled.
  static QuestReward CalculateQuestRewardChest(QuestTypes questType,
                                               std::optional<std::vector<PowerUpTypes>> unlockedPowerUpTypes);
  void ClaimQuestRewardChest(const QuestReward& questReward);
  SubscriptionReward CalculateSubscriptionReward();
  void ClaimSubscriptionReward(const SubscriptionReward& subscriptionReward);
  TournamentReward CalculateTournamentReward(int tournamentRank);
  void ClaimTournamentReward(TournamentReward tournamentReward);
  GuildStarChestReward CalculateGuildStarChestReward();
  void ClaimGuildStarChestReward(GuildStarChestReward guildStarChestReward);
  void ClaimGuildTournamentReward(GuildTournamentReward guildTournamentReward);
  FlyingChestReward CalculateFlyingChestReward();
  void ClaimFlyingChestReward(const FlyingChestReward& flyingChestReward);
  void ClaimWheelOfFortuneReward(const WheelOfFortuneReward& wheelOfFortuneReward);

 private:
  void AddGold(std::int32_t gold);
  void EarnLife(std::int32_t lives);
  void InfiniteLifeWithoutFullLife(std::int32_t minutes);
  // The stock path and the purchase path; an entry of less than 1 grants nothing.
  void GrantToStock(const PowerUpDTO& powerUp);
  void GrantThroughPurchase(const PowerUpDTO& powerUp);
  bool IsGrantable(const PowerUpDTO& powerUp) const;

  engine::Ref<UserController> _userController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<LifeController> _lifeController;
  engine::Ref<PowerUpController> _powerUpController;
  engine::Ref<TournamentController> _tournamentController;
  engine::Ref<SubscriptionController> _subscriptionController;
  engine::Ref<AdvertisementController> _advertisementController;
};

}  // namespace orvane
