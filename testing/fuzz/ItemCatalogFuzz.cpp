// The item catalogue in both its forms: the JSON source (first byte even) and the compact form the
// game loads (first byte odd). Every configuration kept is sound and found under its own kind.
#include <cmath>

#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  if (size == 0) return 0;
  const auto text = fuzz_support::Text(data + 1, size - 1);
  const orvane::PairMatchItemCatalog catalog =
      (data[0] & 1) == 0 ? orvane::PairMatchItemCatalog::Parse(text) : orvane::PairMatchItemCatalog::ParseCompact(text);
  for (const orvane::PairMatchItemConfig& config : catalog.Configs()) {
    FUZZ_CHECK(catalog.Find(config.PairMatchItemType) == &config);
    FUZZ_CHECK(std::isfinite(config.Shape.mass) && config.Shape.mass > 0);
    FUZZ_CHECK(!config.Shape.parts.empty());
  }
  return 0;
}
