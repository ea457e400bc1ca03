#include "game/teams/GuildController.h"

#include <string>

#include "engine/core/Log.h"

namespace orvane {

void GuildController::UpdateEventsProgress(std::int32_t starAmountDelta, UpdateEventsProgressCallback) {
  engine::Debug::Log("GuildController: UpdateEventsProgress(" + std::to_string(starAmountDelta) +
                     ") is not available");
}

}  // namespace orvane
