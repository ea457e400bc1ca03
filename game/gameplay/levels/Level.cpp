#include "game/gameplay/levels/Level.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/board/PairMatchItem.h"

namespace orvane {

void Level::Awake() { _levelController = GetComponentInParent<LevelController>(); }

}  // namespace orvane
