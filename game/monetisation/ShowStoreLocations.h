#pragma once
#include <array>
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace orvane {

// Where the store was opened from. EndPage is a second name of the value 5, so the name table
// lists PowerUpInGame for it.
enum class ShowStoreLocations : std::uint8_t {
  MainMenu = 0,
  EndGame = 1,
  LifeMainMenu = 2,
  LifeInGame = 3,
  PowerUpMainMenu = 4,
  PowerUpInGame = 5,
  EndPage = 5,
  GuildCreate = 6,
};
constexpr auto EnumMembersOf(ShowStoreLocations) {
  using E = ShowStoreLocations;
  return std::array{
      engine::EnumMember<E>{E::MainMenu, "MainMenu"},
      engine::EnumMember<E>{E::EndGame, "EndGame"},
      engine::EnumMember<E>{E::LifeMainMenu, "LifeMainMenu"},
      engine::EnumMember<E>{E::LifeInGame, "LifeInGame"},
      engine::EnumMember<E>{E::PowerUpMainMenu, "PowerUpMainMenu"},
      engine::EnumMember<E>{E::PowerUpInGame, "PowerUpInGame"},
      engine::EnumMember<E>{E::GuildCreate, "GuildCreate"},
  };
}
ORVANE_ENUM_FUNCTIONS(ShowStoreLocations)

}  // namespace orvane
