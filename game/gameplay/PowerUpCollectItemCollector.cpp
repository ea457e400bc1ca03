/*
 * Stands in for the fly-in by logging how many entries the list has; the list and the stock stay
 * unchanged.
 */
#include "game/gameplay/PowerUpCollectItemCollector.h"

#include <string>

#include "engine/core/Log.h"

namespace orvane {

void PowerUpCollectItemCollector::CollectPowerUpList(const std::vector<PowerUpDTO>& powerUpList) {
  engine::Debug::Log("PowerUpCollectItemCollector: the power-up fly-in is not in this build; " +
                     std::to_string(powerUpList.size()) + " entries are not flown");
}

}  // namespace orvane
