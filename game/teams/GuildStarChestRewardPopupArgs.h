/*
 * Bundles the reward that an opened star chest shows with the callback that receives a reward on
 * opening; the open and close actions go to the PopupArgs base.
 */
#pragma once
#include <functional>
#include <utility>

#include "game/core/PopupArgs.h"
#include "game/rewards/GuildStarChestReward.h"

namespace orvane {

// The opened team star chest: its content and the open action.
struct GuildStarChestRewardPopupArgs : PopupArgs {
  GuildStarChestRewardPopupArgs() = default;
  GuildStarChestRewardPopupArgs(orvane::GuildStarChestReward guildStarChestReward,
                                std::function<void(const orvane::GuildStarChestReward&)> onChestOpen,
                                Action onPopupOpen, Action onPopupClose)
      : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
        GuildStarChestReward(std::move(guildStarChestReward)),
        OnChestOpen(std::move(onChestOpen)) {}

  // The member bears its type's name, so inside this struct the type must be written with orvane::
  // in front.
  orvane::GuildStarChestReward GuildStarChestReward;
  std::function<void(const orvane::GuildStarChestReward&)> OnChestOpen;
};

}  // namespace orvane
