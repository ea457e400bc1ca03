#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class PopupController;
class SupportLogController;

// Help topics that open pages of the help centre (its host is the setting "support.helpCentreHost")
// and the way to the contact popup. Reach-us and close chain into the contact popup and back into
// the settings popup without dropping the dim overlay.
class HelpAndSupportPopup : public Popup {
 public:
  static constexpr const char* kHostSetting = "support.helpCentreHost";
  static constexpr const char* kGameplayGuidePage = "/hc/en-us/sections/4406554338963";
  static constexpr const char* kTeamGuidePage = "/hc/en-us/sections/4406603861651";
  static constexpr const char* kEventsPage = "/hc/en-us/sections/4406639546643";
  static constexpr const char* kCoinsPurchasesPage = "/hc/en-us/sections/4406639664403";
  static constexpr const char* kAccountManagementPage = "/hc/en-us/sections/4406639961107";

  void OnGameplayGuideButtonClicked();
  void OnTeamGuideButtonClicked();
  void OnEventsButtonClicked();
  void OnCoinsPurchasesButtonClicked();
  void OnAccountManagementButtonClicked();
  void OnReachUsButtonClicked();
  void OnCloseButtonClicked() override;
  void SendMail();
  static std::string MailEscapeURL(const std::string& url);

  void Awake() override;

 private:
  void OpenPage(const char* page);

  engine::Ref<PopupController> _popupController;
  engine::Ref<SupportLogController> _supportLogController;
};

}  // namespace orvane
