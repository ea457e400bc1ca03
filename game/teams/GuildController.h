#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "game/profile/ReturnCodes.h"

namespace orvane {

// Teams (guilds) and the events of the player's team. A long-lived controller of the registry.
// Only the event-progress operation the level course calls with a level's stars is here; until
// the team service is built it logs the stars, sends nothing and answers no callback.
class GuildController : public engine::Component {
 public:
  using UpdateEventsProgressCallback = std::function<void(ReturnCodes)>;

  // Adds the stars to the solo tournament and the team's star chest and tournament, and sends
  // the deltas to the backend; the callback (may be empty) gets the answer's code.
  void UpdateEventsProgress(std::int32_t starAmountDelta, UpdateEventsProgressCallback onUpdateEventsProgress);
};

}  // namespace orvane
