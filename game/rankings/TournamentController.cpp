#include "game/rankings/TournamentController.h"

#include "game/profile/PowerUpTypes.h"

namespace orvane {

TournamentReward TournamentController::GetAppropriateTournamentReward(std::int32_t rank) const {
  if (rank == 1) return TournamentReward(1000, PowerUpDTO());
  if (rank == 2) return TournamentReward(500, PowerUpDTO());
  if (rank == 3) return TournamentReward(250, PowerUpDTO());
  if (rank >= 4 && rank <= 10) return TournamentReward(0, PowerUpDTO{PowerUpTypes::Hint, 5});
  return TournamentReward();
}

}  // namespace orvane
