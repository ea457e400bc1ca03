#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace orvane {

// The quests of the menu (reach a level, collect stars). A long-lived controller of the registry.
// Only the two operations the level course hands a level's stars to are here, and until the
// quest service is built they log what they were given and change nothing.
class QuestController : public engine::Component {
 public:
  // Adds the stars to the current star-collect quest, never beyond its required amount.
  void IncreaseQuestStarCollectAmount(std::int32_t starAmount);
  // Hands the stars of the level just finished on to the menu bars.
  void SetSessionStarCollectVariables(std::int32_t starAmount);
};

}  // namespace orvane
