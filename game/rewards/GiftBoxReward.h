#pragma once
#include <cstdint>

#include "game/profile/SkinTypes.h"

namespace orvane {

// A gift box of the arcade prototypes; nothing builds or grants it.
struct GiftBoxReward {
  GiftBoxReward() = default;
  GiftBoxReward(std::int32_t goldRewardAmount, SkinTypes skinConfig)
      : GoldRewardAmount(goldRewardAmount), SkinConfig(skinConfig) {}

  std::int32_t GoldRewardAmount = 0;
  SkinTypes SkinConfig = SkinTypes::None;

  bool operator==(const GiftBoxReward&) const = default;
};

}  // namespace orvane
