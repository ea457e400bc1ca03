/*
 * Carries the outcome of one purchase as a plain value: flags for what was bought, the amounts to
 * grant and the power-ups that come with them. It holds no rules and checks nothing, so whatever
 * the constructor receives is stored as given.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "game/profile/PowerUpDTO.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/SubscriptionTypes.h"

namespace orvane {

// A bought product's reward (RewardController::CalculatePurchaseReward).
struct PurchaseReward {
  PurchaseReward() = default;
  // The list is taken by value and moved into place, so a caller that passes a temporary pays for
  // no copy.
  PurchaseReward(ProductTypes productType, bool isRemoveAds, bool isRemoveAdsSubscription,
                 bool isBeginnerBundlePurchased, bool isPiggyBankPurchased, std::int32_t goldRewardAmount,
                 std::int32_t lifeRewardAmount, std::int32_t infiniteLifeRewardMinutes,
                 SubscriptionTypes subscriptionType, std::vector<PowerUpDTO> powerUpRewardList)
      : ProductType(productType),
        IsRemoveAds(isRemoveAds),
        IsRemoveAdsSubscription(isRemoveAdsSubscription),
        IsBeginnerBundlePurchased(isBeginnerBundlePurchased),
        IsPiggyBankPurchased(isPiggyBankPurchased),
        GoldRewardAmount(goldRewardAmount),
        LifeRewardAmount(lifeRewardAmount),
        InfiniteLifeRewardMinutes(infiniteLifeRewardMinutes),
        SubscriptionType(subscriptionType),
        PowerUpRewardList(std::move(powerUpRewardList)) {}

  ProductTypes ProductType{};
  bool IsRemoveAds = false;
  bool IsRemoveAdsSubscription = false;
  bool IsBeginnerBundlePurchased = false;
  bool IsPiggyBankPurchased = false;
  std::int32_t GoldRewardAmount = 0;
  std::int32_t LifeRewardAmount = 0;
  std::int32_t InfiniteLifeRewardMinutes = 0;
  SubscriptionTypes SubscriptionType = SubscriptionTypes::None;
  std::vector<PowerUpDTO> PowerUpRewardList;

  // Equality covers each field, and the power-up lists must match in order too: {A, B} differs
  // from {B, A}.
  bool operator==(const PurchaseReward&) const = default;
};

}  // namespace orvane
