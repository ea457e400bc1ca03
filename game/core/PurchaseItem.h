#pragma once
#include <cstdint>
#include <nlohmann/ordered_map.hpp>
#include <string>

namespace orvane {

// One row of the purchase table: how the distribution channel's pay service knows a store product.
struct PurchaseItem {
  std::string ID;         // the store product identifier
  std::int32_t Code = 0;  // the channel's pay code
  float Price = 0;        // in the channel's currency (shown after "¥")
  std::string Desc;       // free text; nothing reads it
};

// The purchase table by product identifier, iterated in the order the rows were read.
using PurchaseItemTable = nlohmann::ordered_map<std::string, PurchaseItem>;

}  // namespace orvane
