#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Why a purchase failed; PurchaseController::PurchaseFailureMessages holds the text of each.
// clang-format off
ORVANE_ENUM(PurchaseFailureTypes, std::int32_t,
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
);
// clang-format on

}  // namespace orvane
