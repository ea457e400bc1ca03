#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/profile/PowerUpDTO.h"

namespace orvane {

// The target into which granted power-ups fly (icons with +n). The fly-in is not in this build
// yet: a collect only logs what would fly. The menu asks for it only while the fly-in A/B switch
// is on, which this edition never turns on.
class PowerUpCollectItemCollector : public engine::Component {
 public:
  void CollectPowerUpList(const std::vector<PowerUpDTO>& powerUpList);
};

}  // namespace orvane
