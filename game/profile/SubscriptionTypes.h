#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The subscription kinds.
// clang-format off
ORVANE_ENUM(SubscriptionTypes, std::uint8_t,
  None = 0,
  SubscriptionWeeklyCheap = 1,
  SubscriptionMonthlyCheap = 2,
  SubscriptionYearlyCheap = 3,
  SubscriptionWeeklyExpensive = 4,
  SubscriptionMonthlyExpensive = 5,
  SubscriptionYearlyExpensive = 6,
);
// clang-format on

}  // namespace orvane
