#pragma once
#include "game/gameplay/course/GameplaySceneBuilder.h"

namespace orvane {

// The visible parts of the gameplay board that carry no rules: the floor the pile lies on, the
// raised rim along its walls, the tray under each row of tiles with one slot per tile, and the
// board camera's background. Plain meshes without colliders, on the default layer, so touches and
// physics never meet them; each row's tray is a child of its tiles, so it shows only with its row.
void BuildGameplayBoardLook(const GameplayScene& board);

}  // namespace orvane
