#pragma once

namespace engine {
struct Scene;
}

namespace orvane {

// Builds "MenuScene" into the scene being built: so far only its camera, tagged "MainCamera".
void BuildMenuScene(const engine::Scene& scene);

}  // namespace orvane
