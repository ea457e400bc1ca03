/*
 * Builds the catalogue anew on each call, so a caller may change its copy freely; rows follow
 * PowerUpConfig's field order and end in price and level, such as 300 gold and level 5 for the
 * hint.
 */
#include "game/gameplay/powerups/PowerUpConfigs.h"

namespace orvane {

std::vector<PowerUpConfig> PowerUpConfigs() {
  return {
      {PowerUpTypes::Hint, "Hint", "Finds a set of three and merges it for you.", "HintIcon", "HintIcon", 300, 5},
      {PowerUpTypes::Shuffle, "Shuffle", "Stirs the pile so hidden items come to the top.", "ShuffleIcon",
       "ShuffleIcon", 300, 7},
      {PowerUpTypes::Magnet, "Magnet", "Pulls five sets of three off the board before the level starts.", "MagnetIcon",
       "MagnetIcon", 450, 9},
      {PowerUpTypes::ExtraTime, "Extra Time", "Adds 60 seconds to the clock before the level starts.", "ExtraTimeIcon",
       "ExtraTimeIcon", 450, 12},
  };
}

}  // namespace orvane
