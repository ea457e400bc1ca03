#pragma once

namespace engine {
struct Scene;
}

namespace orvane {

class ControllerManager;

// Builds the persistent object of the starter scene into the scene being built: the registry with
// every long-lived controller wired to the others, and the overlays that outlive every scene (the
// popup canvas with its dim overlay and safe area, the information text, the scene-change fade).
// It then calls each folder's front door (Register<Subsystem>Content), which registers what the
// folder creates by name and names its popup kinds' templates on the popup controller.
// The registry keeps its object alive across scene changes once it wakes.
ControllerManager* BuildControllerRegistry();

// "StarterScene": the persistent registry object (BuildControllerRegistry), the loading screen, the
// start-up sequence and the tween warm-up; everything but the registry object ends with the scene.
void BuildStarterScene(const engine::Scene& scene);

}  // namespace orvane
