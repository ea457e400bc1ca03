#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace orvane {

// The solo tournament, as far as the menu hears it: the join event, after which the menu arranges
// its left side bars again. The tournament is not in this build yet, so the event is never
// raised. A long-lived controller of the registry.
class TournamentController : public engine::Component {
 public:
  engine::Event<> OnTournamentJoin;
};

}  // namespace orvane
