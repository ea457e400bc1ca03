#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// What the purchase validators take from a store receipt: a JSON object whose "Payload" is a JSON
// text holding "json" (the purchase data) and "signature".
struct PurchaseReceipt {
  std::string purchaseData;
  std::string signature;
};

// The receipt's purchase data and signature; nullopt when the receipt does not decode (quietly),
// and nullopt with `error` set when its payload is malformed.
std::optional<PurchaseReceipt> ReadPurchaseReceipt(std::string_view receipt, std::string* error);

}  // namespace orvane
