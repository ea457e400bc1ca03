#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace orvane {

// The team tournament, as far as the menu hears it: the finish event, after which the menu
// arranges its right side bars again and asks for the team's next event. The tournament is not in
// this build yet, so the event is never raised. A long-lived controller of the registry.
class GuildTournamentController : public engine::Component {
 public:
  engine::Event<> OnGuildTournamentFinish;
};

}  // namespace orvane
