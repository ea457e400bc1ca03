/*
 * Formats an amount as fixed two-decimal text and turns NaN or an infinity into "0.00".
 */
#include "game/monetisation/AttributionChannels.h"

#include <cmath>
#include <cstdio>

namespace orvane {

std::string RevenueText(double amount) {
  if (!std::isfinite(amount)) amount = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", amount);
  return buffer;
}

}  // namespace orvane
