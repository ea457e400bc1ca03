#pragma once
#include <array>
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// The two layouts of the store list: the short one it opens in, and the full one.
enum class StoreTypes : std::uint8_t {
  Basic = 10,
  Advanced = 20,
};
constexpr auto EnumMembersOf(StoreTypes) {
  using E = StoreTypes;
  return std::array{engine::EnumMember<E>{E::Basic, "Basic"}, engine::EnumMember<E>{E::Advanced, "Advanced"}};
}
ORVANE_ENUM_FUNCTIONS(StoreTypes)

}  // namespace orvane
