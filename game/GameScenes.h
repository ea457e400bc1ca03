#pragma once

namespace orvane {

// The composition root's list of scenes: registers the builder of each scene ("GameLoaderScene",
// "StarterScene", "EmptyScene", "MenuScene", "GameplayScene"), each owned by the subsystem whose
// scene it is (the starter scene by the root itself, GameRegistry). The content the scenes create
// by name is registered by each folder's front door when the starter scene builds the registry.
// Call it with the engine running, before the first scene loads.
void RegisterGameScenes();

}  // namespace orvane
