/*
 * Turns the lost-order text into pay codes and back. Parse checks the shape from the outside in
 * and stops at the first mismatch, so one bad code rejects the whole list; Serialize writes the
 * form that Parse accepts.
 */
#include "platform/channel/LostOrderFile.h"

#include <limits>

#include "engine/core/Json.h"

namespace platform {
namespace {
constexpr const char* kCodesMember = "lostPayCodes";

// Writes only on failure: a caller that reuses its error text must clear it first.
std::optional<std::vector<std::int32_t>> Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return std::nullopt;
}
}  // namespace

std::optional<std::vector<std::int32_t>> LostOrderFile::Parse(std::string_view text, std::string* error) {
  const std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json) return Fail(error, "not JSON");
  if (!json->is_object()) return Fail(error, "not an object");
  const auto codes = json->find(kCodesMember);
  if (codes == json->end()) return Fail(error, "no lostPayCodes member");
  if (!codes->is_array()) return Fail(error, "lostPayCodes is not a list");
  std::vector<std::int32_t> out;
  out.reserve(codes->size());
  for (const engine::Json& code : *codes) {
    // Only whole numbers in range: a fraction or a huge value is no pay code (and converting one
    // would not be defined).
    if (code.is_number_unsigned()) {
      const auto value = code.get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return Fail(error, "a pay code is out of range");
      }
      out.push_back(static_cast<std::int32_t>(value));
    } else if (code.is_number_integer()) {
      // Reached by negative numbers: -2147483648 is kept, -2147483649 is refused.
      const auto value = code.get<std::int64_t>();
      if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return Fail(error, "a pay code is out of range");
      }
      out.push_back(static_cast<std::int32_t>(value));
    } else {
      return Fail(error, "a pay code is not a whole number");
    }
  }
  // An empty list gives an engaged optional with no codes, which differs from a failed parse.
  return out;
}

std::string LostOrderFile::Serialize(const std::vector<std::int32_t>& payCodes) {
  engine::Json json = engine::Json::object();
  json[kCodesMember] = payCodes;
  return json.dump();
}

}  // namespace platform
