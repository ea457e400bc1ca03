#pragma once

namespace orvane {

// The templates of the framework's generic popups (prefabs registered by name): the message, the
// no-connection and the no-gold popups.
struct CorePopupTemplates {
  static constexpr const char* kMessagePopup = "Popups/MessagePopup";
  static constexpr const char* kNoConnectionPopup = "Popups/NoConnectionPopup";
  static constexpr const char* kNoGoldWarningPopup = "Popups/NoGoldWarningPopup";

  // Registers the three templates; calling it again registers them anew.
  static void Register();
};

}  // namespace orvane
