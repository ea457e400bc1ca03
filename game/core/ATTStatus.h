#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The tracking-authorisation status as the system reports it.
// clang-format off
ORVANE_ENUM(ATTStatus, std::int32_t,
  NotAvailable = -1,
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
);
// clang-format on

}  // namespace orvane
