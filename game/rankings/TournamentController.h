#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/rewards/TournamentReward.h"

namespace orvane {

// The solo tournament, as far as this build carries it: the built-in prize of each rank and the
// join event, after which the menu arranges its left side bars again (the join itself is not in
// this build, so the event is never raised). A long-lived controller of the registry.
class TournamentController : public engine::Component {
 public:
  // The prize of a final rank: 1000, 500 and 250 gold for the first three, five hints for ranks
  // 4 to 10, and an empty prize for any other rank.
  TournamentReward GetAppropriateTournamentReward(std::int32_t rank) const;

  engine::Event<> OnTournamentJoin;
};

}  // namespace orvane
