#pragma once
#include <string_view>

namespace orvane {

// The game's named constants. Keep each group under a comment naming what it serves.
struct GameConstants {
  // Scenes.
  static constexpr std::string_view TOKEN_SCENE_NAME_GAME_LOADER = "GameLoaderScene";
  static constexpr std::string_view TOKEN_SCENE_NAME_STARTER = "StarterScene";
  static constexpr std::string_view TOKEN_SCENE_NAME_EMPTY = "EmptyScene";
  static constexpr std::string_view TOKEN_SCENE_NAME_MENU = "MenuScene";
  static constexpr std::string_view TOKEN_SCENE_NAME_GAMEPLAY = "GameplayScene";
};

}  // namespace orvane
