#pragma once
#include <string>

#include "game/arcade/BlockType.h"

namespace engine {
class Scene;
}

namespace orvane {

class PopupController;

// The arcade's popup templates (the endless run's result popup). The composition root calls it once.
void RegisterArcadePopups(PopupController& popups);

// The arcade's front door: the templates of the ball, the aiming balls, every block type and the
// brick effects. The composition root calls it once.
void RegisterArcadeContent();

// The template name of a block type ("Arcade/Blocks/Brick").
std::string BlockTemplateName(BlockType type);

// The scene builders, registered by the root as "BrickBreakerScene" and "SideScrollerScene".
void BuildBrickBreakerScene(const engine::Scene& scene);
void BuildSideScrollerScene(const engine::Scene& scene);

}  // namespace orvane
