#pragma once

namespace orvane {

class PopupController;

// The front door of the teams: registers the team screens' templates (rows and popups) with the
// engine's resources and names the team popups on the registry's popup controller. The
// composition root calls it once, when it builds the registry.
void RegisterTeamsContent(PopupController& popups);

}  // namespace orvane
