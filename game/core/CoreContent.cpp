/*
 * Registers the templates, then gives the popup controller their names; it receives only names, no
 * popup objects.
 */
#include "game/core/CoreContent.h"

#include "game/core/CorePopupTemplates.h"
#include "game/core/PopupController.h"

namespace orvane {

void RegisterCoreContent(PopupController& popups) {
  CorePopupTemplates::Register();
  popups._messagePopup = CorePopupTemplates::kMessagePopup;
  popups._noConnectionPopup = CorePopupTemplates::kNoConnectionPopup;
  popups._noGoldWarningPopup = CorePopupTemplates::kNoGoldWarningPopup;
}

}  // namespace orvane
