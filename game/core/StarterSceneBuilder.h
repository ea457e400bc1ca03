#pragma once

namespace engine {
struct Scene;
}

namespace orvane {

// The scenes of the start-up and of scene loading.
// "GameLoaderScene": only the controller that opens the starter scene.
void BuildGameLoaderScene(const engine::Scene& scene);
// "StarterScene": the persistent registry object (BuildControllerRegistry), the loading screen, the
// start-up sequence and the tween warm-up; everything but the registry object ends with the scene.
void BuildStarterScene(const engine::Scene& scene);
// "EmptyScene": nothing; scene changes pass through it so the old scene is gone before the next.
void BuildEmptyScene(const engine::Scene& scene);

}  // namespace orvane
