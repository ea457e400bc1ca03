#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/EnumTable.h"
#include "game/profile/ProductTypes.h"

namespace orvane {

// The store's kind of a product.
// clang-format off
ORVANE_ENUM(StoreProductTypes, std::int32_t,
  Consumable = 0,
  NonConsumable = 1,
  Subscription = 2,
);
// clang-format on

// One entry of the product catalogue. ProductIdGoogle is the id used everywhere (the purchase
// table, lookups); Quantity, OneTimeOnly and ProductIdApple are carried but no rule reads them.
struct StoreProduct {
  StoreProduct(ProductTypes productType, StoreProductTypes storeProductType, std::string productName,
               std::int32_t quantity, bool oneTimeOnly, std::string productIdApple, std::string productIdGoogle)
      : ProductType(productType),
        StoreProductType(storeProductType),
        ProductName(std::move(productName)),
        Quantity(quantity),
        OneTimeOnly(oneTimeOnly),
        ProductIdApple(std::move(productIdApple)),
        ProductIdGoogle(std::move(productIdGoogle)) {}

  const std::string& GetAppropriateProductId() const { return ProductIdGoogle; }

  ProductTypes ProductType;
  StoreProductTypes StoreProductType;
  std::string ProductName;  // also the value of the purchase statistics
  std::int32_t Quantity;
  bool OneTimeOnly;
  std::string ProductIdApple;
  std::string ProductIdGoogle;
};

}  // namespace orvane
