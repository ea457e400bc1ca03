#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The profile's dirty marks: which part of the profile a change touched since the last accepted
// upload. A flag only says that an upload is due; every upload carries the whole profile.
// clang-format off
ORVANE_ENUM(SyncFlagEnum, std::int32_t,
  LevelProgress = 0,
  Country = 1,
  Nickname = 2,
  Gold = 3,
  Diamond = 4,
  PowerUp = 5,
  Life = 6,
  Tracker = 7,
  Quest = 8,
  LaserRush = 9,
  DifficultyTier = 10,
  PairMatchPackInventory = 11,
  PurchasedInAppOfferTypes = 12,
  WaitingHelp = 13,
  PiggyBank = 14,
  Default = 200,
);
// clang-format on

}  // namespace orvane
