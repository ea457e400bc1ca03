#pragma once

namespace orvane {

class PopupController;

// The front door of the core: registers the framework's generic popups (CorePopupTemplates) with
// the engine's resources and names them on the registry's popup controller. The composition root
// calls it once, when it builds the registry.
void RegisterCoreContent(PopupController& popups);

}  // namespace orvane
