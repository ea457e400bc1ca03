// The purchase table (the XML resource "Purchase"): read as the loading screen reads it. A table
// that reads holds each row under its own product id with a finite price.
#include <cmath>
#include <stdexcept>

#include "game/core/CommonUtil.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  orvane::PurchaseItemTable table;
  try {
    orvane::CommonUtil::ReadPurchaseTable(fuzz_support::Text(data, size), table);
  } catch (const std::runtime_error&) {
    // A faulty row stops the reading; the rows before it stay.
  }
  for (const auto& [id, item] : table) {
    FUZZ_CHECK(id == item.ID);
    FUZZ_CHECK(std::isfinite(item.Price));
  }
  return 0;
}
