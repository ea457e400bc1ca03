#pragma once

namespace orvane {

class PopupController;

// The front door of the menu: registers the menu scene's templates (MenuPrefabs, with the level
// map's) with the engine's resources and names the life popup on the registry's popup controller.
// The composition root calls it once, when it builds the registry.
void RegisterMenuContent(PopupController& popups);

}  // namespace orvane
