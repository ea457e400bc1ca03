#pragma once

namespace orvane {

// The composition root: registers the content the scenes create by name (once) and the builder of
// each scene ("GameLoaderScene", "StarterScene", "EmptyScene", "MenuScene", "GameplayScene"), each
// owned by the subsystem whose scene it is. Call it with the engine running, before the first
// scene loads.
void RegisterGameScenes();

}  // namespace orvane
