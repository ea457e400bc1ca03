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

  // Configuration: the update version of this build; a received higher one asks for an update.
  static constexpr int TOKEN_CONFIG_UPDATE_VERSION = 1;

  // Hashing. The pepper is a secret shared with the backend, so it lives in the settings; this is
  // the key of the setting that holds it (9 ASCII characters).
  static constexpr std::string_view TOKEN_HASH_SALT_PASSWORD = "security.requestPepper";

  // Profile sync: the pause of the upload cycle. Named in minutes, it counts seconds (300 s).
  static constexpr int TOKEN_SYNC_INTERVAL_MINUTES = 300;

  // Popups: the least seconds between two automatic offers before the level-failed popup, and
  // before the lives popup.
  static constexpr int TOKEN_FAIL_POPUPOFFER_INTERVAL = 60;
  static constexpr int TOKEN_ENERGY_POPUPOFFER_INTERVAL = 60;
};

}  // namespace orvane
