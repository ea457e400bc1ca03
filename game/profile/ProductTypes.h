#pragma once
#include <cstdint>
#include <string>

#include "engine/core/EnumTable.h"

namespace orvane {

// The products of the store.
// clang-format off
ORVANE_ENUM(ProductTypes, std::int32_t,
  Goldfree = 1,
  Gold150 = 10,
  Gold500 = 15,
  Gold1000 = 20,
  Gold2000 = 25,
  Gold4000 = 30,
  Gold8000 = 35,
  BeginnerBundle = 100,
  MasterBundle = 105,
  SuperBundle = 110,
  MegaBundle = 115,
  GiantBundle = 120,
  LegendaryBundle = 125,
  SubscriptionPackWeekly1 = 150,
  SubscriptionPackMonthly1 = 155,
  SubscriptionPackYearly1 = 160,
  SubscriptionPackWeekly2 = 165,
  SubscriptionPackMonthly2 = 170,
  SubscriptionPackYearly2 = 175,
  RemoveAds = 200,
  RemoveAdsOffer = 205,
  PiggyBank = 220,
  SpecialDayOffer = 230,
  IncrementalOffer1 = 231,
  IncrementalOffer2 = 232,
  IncrementalOffer3 = 233,
  IncrementalOffer4 = 234,
  IncrementalOffer8 = 238,
  IncrementalOffer9 = 239,
  IncrementalOffer10 = 240,
  IncrementalOffer11 = 241,
  IncrementalOffer12 = 242,
  IncrementalOffer13 = 243,
  IncrementalOffer14 = 244,
  IncrementalOffer15 = 245,
  IncrementalOffer16 = 246,
  IncrementalOffer17 = 247,
  IncrementalOffer18 = 248,
);
// clang-format on

}  // namespace orvane
