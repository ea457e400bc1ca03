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

  // Teams: unlocked from this level on (above level 5); a full team; the step of the minimum-level
  // requirement; the gold a creation costs and a first join ever gives; the help rules (one request
  // per interval, helps per request, helps sent per reset window, gold per help sent, and the life
  // inventory below which help may be asked).
  static constexpr int TOKEN_GUILD_UNLOCK_LEVEL = 6;
  static constexpr int TOKEN_GUILD_MAX_MEMBER_COUNT = 50;
  static constexpr int TOKEN_GUILD_LEVEL_FREQUENCY = 50;
  static constexpr int TOKEN_GUILD_CREATE_GOLD_AMOUNT = 200;
  static constexpr int TOKEN_GUILD_JOIN_FIRST_TIME_GOLD_AMOUNT = 100;
  static constexpr int TOKEN_GUILD_HELP_REQUEST_INTERVAL_MINUTES = 240;
  static constexpr int TOKEN_GUILD_HELP_MAX_COUNT = 5;
  static constexpr int TOKEN_GUILD_SEND_HELP_LIMIT = 15;
  static constexpr int TOKEN_GUILD_SEND_HELP_COIN_AMOUNT = 1;
  static constexpr int TOKEN_GUILD_HELP_REQUEST_LIFE_INVENTORY_MAX_COUNT = 10;
  // The text a team name, a search text and a team description are tested against.
  static constexpr std::string_view TOKEN_GUILD_TEXT_PATTERN = "^[a-zA-Z0-9 ]+$";
  static constexpr int TOKEN_GUILD_NAME_MIN_LENGTH = 3;
};

}  // namespace orvane
