#pragma once

namespace orvane {

class ControllerManager;

// Builds the persistent object of the starter scene into the scene being built: the registry with
// every long-lived controller wired to the others, and the overlays that outlive every scene (the
// popup canvas with its dim overlay and safe area, the information text, the scene-change fade).
// The registry keeps its object alive across scene changes once it wakes.
ControllerManager* BuildControllerRegistry();

}  // namespace orvane
