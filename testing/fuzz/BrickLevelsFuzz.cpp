// The brick breaker's level file: parsed; every level it keeps has balls, known block types,
// no negative health and cells inside the field, and every refused record left a reason.
#include <string>

#include "game/arcade/BlockType.h"
#include "game/arcade/BrickLevels.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const orvane::BrickLevels file = orvane::BrickLevels::Parse(fuzz_support::Text(data, size));
  for (const orvane::BrickLevel& level : file.levels) {
    FUZZ_CHECK(level.balls >= 1);
    FUZZ_CHECK(file.Find(level.id) == &level);
    for (const orvane::BlockDTO& b : level.blocks) {
      const auto type = orvane::ToBlockType(b.type);
      FUZZ_CHECK(type.has_value() && *type != orvane::BlockType::Empty);
      FUZZ_CHECK(b.health >= 0);
      FUZZ_CHECK(b.x >= 0 && b.x < orvane::BrickLevels::kColumns);
    }
  }
  for (const std::string& e : file.errors) FUZZ_CHECK(!e.empty());
  return 0;
}
