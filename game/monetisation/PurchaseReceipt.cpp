/*
 * Unpacks a store receipt in two passes, because the payload is a JSON text inside a JSON object
 * and needs a parse of its own.
 */
#include "game/monetisation/PurchaseReceipt.h"

#include "engine/core/Json.h"

namespace orvane {

std::optional<PurchaseReceipt> ReadPurchaseReceipt(std::string_view receipt, std::string* error) {
  const std::optional<engine::Json> outer = engine::ParseJson(receipt);
  // This exit leaves `error` untouched, so a caller that tells the two kinds of failure apart must
  // pass in an empty string.
  if (!outer || !outer->is_object()) return std::nullopt;
  auto fail = [error](const std::string& why) -> std::optional<PurchaseReceipt> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  auto payloadIt = outer->find("Payload");
  if (payloadIt == outer->end() || !payloadIt->is_string()) return fail("the receipt has no Payload text");
  std::string parseError;
  const std::optional<engine::Json> payload = engine::ParseJson(payloadIt->get<std::string>(), &parseError);
  if (!payload || !payload->is_object()) return fail("the receipt's Payload is not a JSON object " + parseError);
  auto json = payload->find("json");
  auto signature = payload->find("signature");
  if (json == payload->end() || !json->is_string() || signature == payload->end() || !signature->is_string()) {
    return fail("the receipt's Payload lacks its json and signature texts");
  }
  // For example, a Payload text of {"json":"a","signature":"b"} gives purchaseData "a" and
  // signature "b".
  return PurchaseReceipt{json->get<std::string>(), signature->get<std::string>()};
}

}  // namespace orvane
