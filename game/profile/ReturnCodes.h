#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The result codes of the game backend that the purchase flow reads (carried in an answer's
// serverReturnCode): -1 is the fresh envelope (no valid answer), -10 an answer that failed its
// signature check.
ORVANE_ENUM(ReturnCodes, std::int32_t,
  InvalidHash = -10,
  InternalServerError = -1,
  OK = 0,
  AlreadyClaimed = 5,
  PaymentValidationFailed = 111,
  AlreadyPurchased = 113,
);

}  // namespace orvane
