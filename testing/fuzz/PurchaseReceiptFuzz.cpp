// A store purchase receipt as the purchase validators read it: a JSON object whose "Payload" text
// is a JSON object with "json" and "signature". Whatever the bytes, reading never throws; a
// receipt that is taken yields exactly its payload's two texts, and one refused for its payload
// says why.
#include <string>

#include "engine/core/Json.h"
#include "game/monetisation/PurchaseReceipt.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text = fuzz_support::Text(data, size);
  std::string error;
  const std::optional<orvane::PurchaseReceipt> receipt = orvane::ReadPurchaseReceipt(text, &error);
  const std::optional<engine::Json> outer = engine::ParseJson(text);
  if (!outer || !outer->is_object()) {
    FUZZ_CHECK(!receipt && error.empty());
    return 0;
  }
  if (!receipt) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const std::optional<engine::Json> payload = engine::ParseJson(outer->at("Payload").get<std::string>());
  FUZZ_CHECK(payload && payload->is_object());
  FUZZ_CHECK(payload->at("json").get<std::string>() == receipt->purchaseData);
  FUZZ_CHECK(payload->at("signature").get<std::string>() == receipt->signature);
  return 0;
}
