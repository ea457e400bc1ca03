/*
 * Registers the menu's templates and then the settings' ones, and copies their popup names into
 * the controller's fields. The names are constants of the two template structs and are converted
 * to std::string here, so a popup added to either struct also needs its own assignment here.
 */
#include "game/menu/MenuContent.h"

#include <string>

#include "game/core/PopupController.h"
#include "game/menu/MenuPrefabs.h"
#include "game/menu/SettingsPrefabs.h"

namespace orvane {

void RegisterMenuContent(PopupController& popups) {
  MenuPrefabs::Register();
  popups._lifePopup = std::string(MenuPrefabs::kLifePopup);
  SettingsPrefabs::Register();
  popups._settingsPopup = std::string(SettingsPrefabs::kSettingsPopup);
  popups._nicknamePopup = std::string(SettingsPrefabs::kNicknamePopup);
  popups._switchAccountPopup = std::string(SettingsPrefabs::kSwitchAccountPopup);
  popups._settingsPopupAB = std::string(SettingsPrefabs::kSettingsPopupAB);
  popups._helpAndSupportPopup = std::string(SettingsPrefabs::kHelpAndSupportPopup);
  popups._contactUsPopup = std::string(SettingsPrefabs::kContactUsPopup);
  popups._rateUsPopup = std::string(SettingsPrefabs::kRateUsPopup);
  popups._gdprPopup = std::string(SettingsPrefabs::kGDPRPopup);
}

}  // namespace orvane
