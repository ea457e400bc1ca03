#pragma once
// The backend answer records the purchase flow keeps.
#include <cstdint>

#include "game/profile/BaseResponseDTO.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

// The answer of the backend's payment verification; the channel's purchase flow keeps one as the
// result of the purchase in progress.
struct PurchaseResponseDTO : BaseResponseDTO {
  ProductTypes productType{};
  float priceInUsd = 0;                // as the backend rates the price
  std::int32_t purchaseTimestamp = 0;  // Unix seconds
};

}  // namespace orvane
