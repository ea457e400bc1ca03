#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The simulated channel's record of lost orders (paid, answer never delivered), one file in the
// data folder: {"lostPayCodes":[10,15]}, oldest first; a code appears once per lost payment.
// Parse is the one reader of that text and takes any input: it answers none for anything that is
// not exactly such a list of 32-bit integers, never throws and never reads past the text.
class LostOrderFile {
 public:
  static constexpr const char* kFileName = "channel_lost_orders.json";

  // The codes of the text; none, with the reason in `error` when given, for any other text.
  static std::optional<std::vector<std::int32_t>> Parse(std::string_view text, std::string* error = nullptr);
  static std::string Serialize(const std::vector<std::int32_t>& payCodes);
};

}  // namespace platform
