/*
 * Converts packs to and from names and integers by arithmetic instead of a name table. This works
 * only while the values run without a gap from 0 to kLastPairMatchPack; a pack added at the end
 * must also become that constant.
 */
#include "game/gameplay/PairMatchPacks.h"

#include <charconv>

namespace orvane {

namespace {

constexpr std::int64_t kLastValue = static_cast<std::int64_t>(kLastPairMatchPack);
constexpr std::string_view kPackPrefix = "Pack";

}  // namespace

bool IsDefined(PairMatchPacks value) {
  const auto raw = static_cast<std::int64_t>(value);
  return raw >= 0 && raw <= kLastValue;
}

std::string ToString(PairMatchPacks value) {
  switch (value) {
    case PairMatchPacks::None: return "None";
    case PairMatchPacks::Default: return "Default";
    default: break;
  }
  const auto raw = static_cast<std::int32_t>(value);
  if (!IsDefined(value)) return std::to_string(raw);
  // The number in the name is one below the value: 83 gives "Pack82".
  return std::string(kPackPrefix) + std::to_string(raw - 1);
}

std::optional<PairMatchPacks> ParsePairMatchPacks(std::string_view name) {
  if (name == "None") return PairMatchPacks::None;
  if (name == "Default") return PairMatchPacks::Default;
  if (!name.starts_with(kPackPrefix)) return std::nullopt;
  std::string_view digits = name.substr(kPackPrefix.size());
  // Only the canonical spelling: no sign, no leading zero.
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first character that is no digit, so "Pack8x" yields 8 without an
  // error; comparing `end` with the end of the text refuses it.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (number < 1 || number + 1 > kLastValue) return std::nullopt;
  return static_cast<PairMatchPacks>(number + 1);
}

std::optional<PairMatchPacks> ToPairMatchPacks(std::int64_t value) {
  if (value < 0 || value > kLastValue) return std::nullopt;
  return static_cast<PairMatchPacks>(value);
}

}  // namespace orvane
