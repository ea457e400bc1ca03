#pragma once
#include <string_view>

namespace orvane {

// The templates of the settings and support screens: the settings popup (and its held second
// variant), the nickname and account-switch popups, help, contact, rating and consent popups, and
// the settings bar. Registered once with the menu's content.
struct SettingsPrefabs {
  static constexpr std::string_view kSettingsPopup = "Popups/SettingsPopup";
  static constexpr std::string_view kNicknamePopup = "Popups/NicknamePopup";
  static constexpr std::string_view kSwitchAccountPopup = "Popups/SwitchAccountPopup";
  static constexpr std::string_view kSettingsPopupAB = "Popups/SettingsPopupAB";
  static constexpr std::string_view kHelpAndSupportPopup = "Popups/HelpAndSupportPopup";
  static constexpr std::string_view kContactUsPopup = "Popups/ContactUsPopup";
  static constexpr std::string_view kRateUsPopup = "Popups/RateUsPopup";
  static constexpr std::string_view kGDPRPopup = "Popups/GDPRPopup";
  static constexpr std::string_view kSettingsBarUI = "Menu/SettingsBarUI";
  // The topics of the contact popup, each its mail's subject.
  static constexpr const char* kContactTopics[] = {"Advertisement Error", "Purchase Problem", "Bug Report",
                                                   "FEEDBACK/SUGGESTION"};

  static void Register();
};

// The level scene's rating panel, hidden, on a canvas of its own.
void BuildRateUsUI();

}  // namespace orvane
