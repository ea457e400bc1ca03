#pragma once

namespace orvane {

// The composition root: registers the builders of the game's scenes ("GameLoaderScene",
// "StarterScene", "EmptyScene", "MenuScene", "GameplayScene"). The starter scene's persistent
// object carries the registry and every long-lived controller, wired here so that no subsystem
// has to know the others.
void RegisterGameScenes();

}  // namespace orvane
