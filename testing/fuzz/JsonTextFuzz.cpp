// Any text, read by the engine's JSON reader and by the JSON library's strict parser: both take it
// or both refuse it, and what they take is the same document. The reader's limits only ever
// refuse more.
#include <string>

#include "engine/core/Json.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz_support::Text(data, size);
  const engine::Json library = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  engine::JsonLimits unbounded;
  unbounded.maxDepth = 1 << 20;
  const std::optional<engine::Json> ours = engine::ParseJson(text, nullptr, unbounded);
  FUZZ_CHECK(ours.has_value() == !library.is_discarded());
  if (ours) {
    FUZZ_CHECK(ours->type() == library.type());
    FUZZ_CHECK(ours->dump(-1, ' ', false, engine::Json::error_handler_t::replace) ==
               library.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
  }
  const std::optional<engine::Json> bounded = engine::ParseJson(text);
  FUZZ_CHECK(!bounded || ours);
  return 0;
}
