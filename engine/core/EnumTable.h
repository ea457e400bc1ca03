#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// The names of an enumeration's members, written once with the members themselves:
//
//   ORVANE_ENUM(PowerUpTypes, std::uint8_t,
//               None = 0, Hint = 1, Shuffle = 2, Magnet = 3, ExtraTime = 4);
//
// declares `enum class PowerUpTypes : std::uint8_t { None = 0, ... }` exactly as written (values
// and width are what stored files and the backend hold) and, next to it in the same namespace:
//   bool IsDefined(PowerUpTypes)                      whether a value is a member
//   std::string ToString(PowerUpTypes)                the member's name; the decimal value otherwise
//   std::optional<PowerUpTypes> ParsePowerUpTypes(std::string_view)  exact, case-sensitive name
//   std::optional<PowerUpTypes> ToPowerUpTypes(std::int64_t)          a value that is a member
// and the members in declaration order through engine::EnumMembers<PowerUpTypes>(); a name without
// copying through engine::EnumName (empty for a value that is no member).
//
// The macro is for namespace scope and up to 256 members; repeated names or values fail to
// compile. A generated enumeration too large for it writes the enum, a constexpr `EnumMembersOf(E)`
// returning its std::array of EnumMember<E>, and ORVANE_ENUM_FUNCTIONS(E); its generator checks
// the list (a compile-time check of 868 names would slow every file that includes it).
template <class E>
struct EnumMember {
  E value;
  std::string_view name;
};

// An enumeration whose namespace holds `EnumMembersOf(E)` (found by argument-dependent lookup).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumMembersOf(e);
};

// The members in declaration order, evaluated once at compile time.
template <NamedEnum E>
inline constexpr auto kEnumMembers = EnumMembersOf(E{});

template <NamedEnum E>
constexpr std::span<const EnumMember<E>> EnumMembers() {
  return kEnumMembers<E>;
}

namespace enum_detail {

template <class E>
constexpr std::int64_t Raw(E value) {
  return static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value));
}

// True when the members' values run first, first + 1, ... in declaration order, so a value finds
// its member by subtraction.
template <class E>
constexpr bool IsDense(std::span<const EnumMember<E>> members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (Raw(members[i].value) != Raw(members[0].value) + static_cast<std::int64_t>(i)) return false;
  }
  return true;
}

// No empty name, no name or value twice (sorted copies, so large generated tables stay cheap).
template <class E, std::size_t N>
constexpr bool HasNoRepeats(const std::array<EnumMember<E>, N>& members) {
  std::array<std::string_view, N> names{};
  std::array<std::int64_t, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    if (members[i].name.empty()) return false;
    names[i] = members[i].name;
    values[i] = Raw(members[i].value);
  }
  std::sort(names.begin(), names.end());
  std::sort(values.begin(), values.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end() &&
         std::adjacent_find(values.begin(), values.end()) == values.end();
}

template <class E>
inline constexpr bool kDense = IsDense<E>(kEnumMembers<E>);

// The index in the table of the member with the integer value `raw`, or -1.
template <class E>
constexpr std::ptrdiff_t IndexOf(std::int64_t raw) {
  constexpr std::span<const EnumMember<E>> members = kEnumMembers<E>;
  if constexpr (members.empty()) {
    return -1;
  } else if constexpr (kDense<E>) {
    const std::int64_t offset = raw - Raw(members[0].value);
    return offset >= 0 && offset < static_cast<std::int64_t>(members.size()) ? static_cast<std::ptrdiff_t>(offset) : -1;
  } else {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (Raw(members[i].value) == raw) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
}

// "Random = 0" -> "Random": a member as the macro sees it, up to its name's end.
constexpr std::string_view LeadingIdentifier(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size()) {
    const char c = text[end];
    const bool identifier = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!identifier) break;
    ++end;
  }
  return text.substr(0, end);
}

// Turns `(Value<E>)E::Member = 3` into the member: the cast binds before the assignment, which is
// ignored.
template <class E>
struct Value {
  E value;
  constexpr explicit Value(E v) : value(v) {}
  template <class Any>
  constexpr const Value& operator=(const Any&) const {
    return *this;
  }
  constexpr operator E() const { return value; }
};

}  // namespace enum_detail

template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
  return enum_detail::IndexOf<E>(enum_detail::Raw(value)) >= 0;
}

// The member's name; empty for a value that is no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  const std::ptrdiff_t index = enum_detail::IndexOf<E>(enum_detail::Raw(value));
  return index < 0 ? std::string_view() : kEnumMembers<E>[static_cast<std::size_t>(index)].name;
}

template <NamedEnum E>
std::string EnumToString(E value) {
  const std::string_view name = EnumName(value);
  return name.empty() ? std::to_string(enum_detail::Raw(value)) : std::string(name);
}

template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
  constexpr std::span<const EnumMember<E>> members = kEnumMembers<E>;
  if constexpr (members.size() <= 32) {
    for (const EnumMember<E>& member : members) {
      if (member.name == name) return member.value;
    }
    return std::nullopt;
  } else {
    // Large tables keep their members sorted by name, built on first use.
    static const std::vector<const EnumMember<E>*> byName = [members] {
      std::vector<const EnumMember<E>*> sorted;
      sorted.reserve(members.size());
      for (const EnumMember<E>& member : members) sorted.push_back(&member);
      std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
      return sorted;
    }();
    auto it =
        std::lower_bound(byName.begin(), byName.end(), name, [](auto* m, std::string_view n) { return m->name < n; });
    if (it == byName.end() || (*it)->name != name) return std::nullopt;
    return (*it)->value;
  }
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromInteger(std::int64_t value) {
  const std::ptrdiff_t index = enum_detail::IndexOf<E>(value);
  if (index < 0) return std::nullopt;
  return kEnumMembers<E>[static_cast<std::size_t>(index)].value;
}

}  // namespace engine

// The per-enumeration functions of the table (see EnumMember above).
#define ORVANE_ENUM_FUNCTIONS(Name)                                                                         \
  inline bool IsDefined(Name value) { return ::engine::EnumIsDefined(value); }                              \
  inline std::string ToString(Name value) { return ::engine::EnumToString(value); }                         \
  inline std::optional<Name> Parse##Name(std::string_view name) { return ::engine::EnumParse<Name>(name); } \
  inline std::optional<Name> To##Name(std::int64_t value) { return ::engine::EnumFromInteger<Name>(value); }

#define ORVANE_ENUM(Name, Underlying, ...)                                                            \
  enum class Name : Underlying { __VA_ARGS__ };                                                       \
  constexpr auto EnumMembersOf(Name) { return std::array{ORVANE_ENUM_FOR_EACH_(Name, __VA_ARGS__)}; } \
  static_assert(::engine::enum_detail::HasNoRepeats<Name>(::engine::kEnumMembers<Name>),              \
                #Name " repeats a member name or value");                                             \
  ORVANE_ENUM_FUNCTIONS(Name)

// Macro machinery: one table entry per member, by bounded rescanning (4^4 = 256 members).
#define ORVANE_ENUM_ENTRY_(Name, member)                                       \
  ::engine::EnumMember<Name>{(::engine::enum_detail::Value<Name>)Name::member, \
                             ::engine::enum_detail::LeadingIdentifier(#member)},
#define ORVANE_ENUM_PARENS_ ()
#define ORVANE_ENUM_EXPAND_(...) \
  ORVANE_ENUM_EXPAND3_(ORVANE_ENUM_EXPAND3_(ORVANE_ENUM_EXPAND3_(ORVANE_ENUM_EXPAND3_(__VA_ARGS__))))
#define ORVANE_ENUM_EXPAND3_(...) \
  ORVANE_ENUM_EXPAND2_(ORVANE_ENUM_EXPAND2_(ORVANE_ENUM_EXPAND2_(ORVANE_ENUM_EXPAND2_(__VA_ARGS__))))
#define ORVANE_ENUM_EXPAND2_(...) \
  ORVANE_ENUM_EXPAND1_(ORVANE_ENUM_EXPAND1_(ORVANE_ENUM_EXPAND1_(ORVANE_ENUM_EXPAND1_(__VA_ARGS__))))
#define ORVANE_ENUM_EXPAND1_(...) \
  ORVANE_ENUM_EXPAND0_(ORVANE_ENUM_EXPAND0_(ORVANE_ENUM_EXPAND0_(ORVANE_ENUM_EXPAND0_(__VA_ARGS__))))
#define ORVANE_ENUM_EXPAND0_(...) __VA_ARGS__
#define ORVANE_ENUM_FOR_EACH_(Name, ...) __VA_OPT__(ORVANE_ENUM_EXPAND_(ORVANE_ENUM_EACH_(Name, __VA_ARGS__)))
#define ORVANE_ENUM_EACH_(Name, member, ...) \
  ORVANE_ENUM_ENTRY_(Name, member) __VA_OPT__(ORVANE_ENUM_EACH_AGAIN_ ORVANE_ENUM_PARENS_(Name, __VA_ARGS__))
#define ORVANE_ENUM_EACH_AGAIN_() ORVANE_ENUM_EACH_
