#pragma once

namespace orvane {

class PopupController;

// The monetisation folder's front door: registers its templates and puts its popup kinds on the
// popup controller.
void RegisterMonetisationContent(PopupController& popups);

}  // namespace orvane
