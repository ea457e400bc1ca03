#pragma once
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The install source named by an attribution deep link.
ORVANE_ENUM(TrackerTypes, std::uint8_t, None = 0, Organic = 1, Google = 2, Facebook = 3);

}  // namespace orvane
