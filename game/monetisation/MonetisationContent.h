#pragma once

namespace orvane {

class PopupController;

// The monetisation folder's front door: registers its popup templates once and sets their fields
// in the popup controller.
void RegisterMonetisationContent(PopupController& popups);

}  // namespace orvane
