#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/teams/GuildEventTypes.h"

namespace orvane {

class UserController;

// Teams, as far as the menu and the lives page reach them: whether teams are unlocked (above
// level 5), whether the player is in a team (the stored team data has a team id), the running
// team event and its request, and the join and leave events. The team service is not in this
// build yet: no event runs (GetCurrentGuildEventType answers None, with a log line), the request
// only logs, and the events are never raised. A long-lived controller of the registry.
class GuildController : public engine::Component {
 public:
  engine::Event<GuildEventTypes> OnGuildActiveEventReceived;
  engine::Event<> OnGuildJoin;
  engine::Event<> OnGuildLeave;

  void Start() override;

  bool IsGuildUnlocked() const;
  bool IsUserJoinedGuild() const;
  GuildEventTypes GetCurrentGuildEventType() const;
  void RequestActiveGuildEventIfNecessary();

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
