/*
 * Finds the LevelController above a level object once, on waking, for GetLevelController to
 * return.
 */
#include "game/gameplay/levels/Level.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/board/PairMatchItem.h"
#include "game/gameplay/levels/LevelController.h"

namespace orvane {

void Level::Awake() { _levelController = GetComponentInParent<LevelController>(); }

}  // namespace orvane
