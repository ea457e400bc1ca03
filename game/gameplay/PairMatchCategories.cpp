/*
 * Converts categories to and from names and numbers. MemberName's switch is the one source of the
 * names, and its empty result marks a number that is no member. The two parsers walk
 * kPairMatchCategoriesMembers instead, so a new member has to go into the enumeration, the switch
 * and that array.
 */
#include "game/gameplay/PairMatchCategories.h"

namespace orvane {

namespace {

std::string_view MemberName(PairMatchCategories value) {
  switch (value) {
    case PairMatchCategories::Random: return "Random";
    case PairMatchCategories::Animals: return "Animals";
    case PairMatchCategories::School: return "School";
    case PairMatchCategories::Home: return "Home";
    case PairMatchCategories::Food: return "Food";
    case PairMatchCategories::Toys: return "Toys";
    case PairMatchCategories::Music: return "Music";
    case PairMatchCategories::Letters: return "Letters";
    case PairMatchCategories::RPG: return "RPG";
    case PairMatchCategories::Nature: return "Nature";
    case PairMatchCategories::Hat: return "Hat";
    case PairMatchCategories::Car: return "Car";
    case PairMatchCategories::Uncategorized: return "Uncategorized";
  }
  // Reached by a number cast to the type without being a member, such as 12.
  return {};
}

}  // namespace

bool IsDefined(PairMatchCategories value) { return !MemberName(value).empty(); }

std::string ToString(PairMatchCategories value) {
  std::string_view name = MemberName(value);
  if (name.empty()) return std::to_string(static_cast<std::int32_t>(value));
  return std::string(name);
}

std::optional<PairMatchCategories> ParsePairMatchCategories(std::string_view name) {
  for (PairMatchCategories member : kPairMatchCategoriesMembers) {
    if (MemberName(member) == name) return member;
  }
  return std::nullopt;
}

// Compares in 64 bits, so a large number cannot wrap into a member: 4294967297 would narrow to 1,
// Animals, but matches nothing here.
std::optional<PairMatchCategories> ToPairMatchCategories(std::int64_t value) {
  for (PairMatchCategories member : kPairMatchCategoriesMembers) {
    if (static_cast<std::int64_t>(member) == value) return member;
  }
  return std::nullopt;
}

}  // namespace orvane
