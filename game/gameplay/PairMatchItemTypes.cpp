/*
 * Converts item kinds between enum value, name and integer, treating the kinds as one unbroken
 * range from 0 to kPairMatchItemTypesCount - 1. The value doubles as the index into
 * kPairMatchItemTypesNames, so the order of that table must match the enumerators.
 */
#include "game/gameplay/PairMatchItemTypes.h"

#include <unordered_map>

namespace orvane {

namespace {

// Built from the name table at the first parse and kept until the program ends. The keys are views
// that own no text, and if a name occurred twice, emplace would keep the lower value.
const std::unordered_map<std::string_view, PairMatchItemTypes>& ValuesByName() {
  static const std::unordered_map<std::string_view, PairMatchItemTypes> values = [] {
    std::unordered_map<std::string_view, PairMatchItemTypes> map;
    map.reserve(kPairMatchItemTypesCount);
    for (std::size_t i = 0; i < kPairMatchItemTypesCount; ++i) {
      map.emplace(kPairMatchItemTypesNames[i], static_cast<PairMatchItemTypes>(i));
    }
    return map;
  }();
  return values;
}

}  // namespace

bool IsDefined(PairMatchItemTypes value) {
  const auto raw = static_cast<std::int64_t>(value);
  return raw >= 0 && raw < static_cast<std::int64_t>(kPairMatchItemTypesCount);
}

std::string ToString(PairMatchItemTypes value) {
  if (!IsDefined(value)) return std::to_string(static_cast<std::int32_t>(value));
  return std::string(kPairMatchItemTypesNames[static_cast<std::size_t>(value)]);
}

std::optional<PairMatchItemTypes> ParsePairMatchItemTypes(std::string_view name) {
  const auto& values = ValuesByName();
  if (auto it = values.find(name); it != values.end()) return it->second;
  return std::nullopt;
}

std::optional<PairMatchItemTypes> ToPairMatchItemTypes(std::int64_t value) {
  if (value < 0 || value >= static_cast<std::int64_t>(kPairMatchItemTypesCount)) return std::nullopt;
  return static_cast<PairMatchItemTypes>(value);
}

}  // namespace orvane
