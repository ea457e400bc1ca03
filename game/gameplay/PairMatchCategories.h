#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The thematic categories that levels draw their item kinds from. In level data `Random` stands
// for the item kinds of the player's packs rather than one category. The values are fixed.
enum class PairMatchCategories : std::int32_t {
  Random = 0,
  Animals = 1,
  School = 2,
  Home = 3,
  Food = 4,
  Toys = 5,
  Music = 6,
  Letters = 7,
  RPG = 8,
  Nature = 9,
  Hat = 10,
  Car = 11,
  Uncategorized = 250,
};

// Every member in the enumeration's order.
inline constexpr PairMatchCategories kPairMatchCategoriesMembers[] = {
    PairMatchCategories::Random,  PairMatchCategories::Animals, PairMatchCategories::School,
    PairMatchCategories::Home,    PairMatchCategories::Food,    PairMatchCategories::Toys,
    PairMatchCategories::Music,   PairMatchCategories::Letters, PairMatchCategories::RPG,
    PairMatchCategories::Nature,  PairMatchCategories::Hat,     PairMatchCategories::Car,
    PairMatchCategories::Uncategorized,
};

// True when `value` is a member.
bool IsDefined(PairMatchCategories value);
// The member name, or the decimal value for a number that is no member.
std::string ToString(PairMatchCategories value);
// The member with exactly this name (case-sensitive); empty for any other text.
std::optional<PairMatchCategories> ParsePairMatchCategories(std::string_view name);
// The member with this integer value; empty for a number that is no member.
std::optional<PairMatchCategories> ToPairMatchCategories(std::int64_t value);

}  // namespace orvane
