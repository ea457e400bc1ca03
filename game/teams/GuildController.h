#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/profile/ReturnCodes.h"
#include "game/teams/GuildEventTypes.h"

namespace orvane {

class UserController;

// Teams (guilds) and the events of the player's team. A long-lived controller of the registry.
// Here is what the menu, the lives page and the level course reach: whether teams are unlocked
// (above level 5), whether the player is in a team (the stored team data has a team id), the
// running team event and its request, the join and leave events, and the event progress of a
// level's stars. The team service is not built yet: no event runs (GetCurrentGuildEventType
// answers None, with a log line), the request and the progress only log (no callback is
// answered), and the events are never raised.
class GuildController : public engine::Component {
 public:
  using UpdateEventsProgressCallback = std::function<void(ReturnCodes)>;

  engine::Event<GuildEventTypes> OnGuildActiveEventReceived;
  engine::Event<> OnGuildJoin;
  engine::Event<> OnGuildLeave;

  void Start() override;

  bool IsGuildUnlocked() const;
  bool IsUserJoinedGuild() const;
  GuildEventTypes GetCurrentGuildEventType() const;
  void RequestActiveGuildEventIfNecessary();
  // Adds the stars to the solo tournament and the team's star chest and tournament, and sends
  // the deltas to the backend; the callback (may be empty) gets the answer's code.
  void UpdateEventsProgress(std::int32_t starAmountDelta, UpdateEventsProgressCallback onUpdateEventsProgress);

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
