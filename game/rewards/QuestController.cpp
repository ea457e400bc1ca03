#include "game/rewards/QuestController.h"

#include <string>

#include "engine/core/Log.h"

namespace orvane {

void QuestController::IncreaseQuestStarCollectAmount(std::int32_t starAmount) {
  engine::Debug::Log("QuestController: IncreaseQuestStarCollectAmount(" + std::to_string(starAmount) +
                     ") is not available");
}

void QuestController::SetSessionStarCollectVariables(std::int32_t starAmount) {
  engine::Debug::Log("QuestController: SetSessionStarCollectVariables(" + std::to_string(starAmount) +
                     ") is not available");
}

}  // namespace orvane
