#pragma once

namespace engine {
struct Scene;
}

namespace orvane {

// Builds "MenuScene" into the scene being built: its camera (tagged "MainCamera"), the menu canvas
// with the five-page strip, the tab bar, the gold and life bars and the layer of their fly-ins, and
// the scene's controller with every reference set. The templates it names (MenuPrefabs) register
// with the game's content.
void BuildMenuScene(const engine::Scene& scene);

}  // namespace orvane
