#pragma once

namespace orvane {

class PopupController;

// The front door of the gameplay: registers with the engine's resources what its rooms create by
// name (the gameplay scene's items, boosts, effects and flying stars, the level's screens, the
// power-up and pre-level popups) and names the popup kinds it shows on the registry's popup
// controller. The composition root calls it once, when it builds the registry; calling it again
// registers everything anew.
void RegisterGameplayContent(PopupController& popups);

}  // namespace orvane
