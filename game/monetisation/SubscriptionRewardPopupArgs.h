/*
 * Bundles one reward, its claim callback and the base's open and close actions into a single
 * argument object for a popup.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/rewards/SubscriptionReward.h"

namespace orvane {

// The subscription's daily reward and its claim.
struct SubscriptionRewardPopupArgs : PopupArgs {
  SubscriptionRewardPopupArgs() = default;
  SubscriptionRewardPopupArgs(orvane::SubscriptionReward subscriptionReward, std::function<void()> onClaim,
                              Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        SubscriptionReward(std::move(subscriptionReward)),
        OnClaim(std::move(onClaim)) {}

  // The member shares its type's name, so inside this struct the type is written with its
  // namespace.
  orvane::SubscriptionReward SubscriptionReward;
  std::function<void()> OnClaim;
};

}  // namespace orvane
