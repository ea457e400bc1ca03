#pragma once

namespace engine {
struct Scene;
}

namespace orvane {

// The scenes of the start-up and of scene loading that need nothing but the core; the starter
// scene itself is put together by the composition root (BuildStarterScene, GameRegistry.h).
// "GameLoaderScene": only the controller that opens the starter scene.
void BuildGameLoaderScene(const engine::Scene& scene);
// "EmptyScene": nothing; scene changes pass through it so the old scene is gone before the next.
void BuildEmptyScene(const engine::Scene& scene);

}  // namespace orvane
