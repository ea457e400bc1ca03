/*
 * Finds the level's controller in the object hierarchy on waking.
 */
#include "game/gameplay/Level.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PairMatchItem.h"

namespace orvane {

// Looked up just once here, so parenting must come first.
void Level::Awake() { _levelController = GetComponentInParent<LevelController>(); }

}  // namespace orvane
