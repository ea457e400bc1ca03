/*
 * Opens help centre pages and hands over to other popups. Awake fetches the popup and log
 * controllers once; the topic buttons all go through OpenPage, while reach-us and close pass the
 * next popup as a callback to ClosePopup.
 */
#include "game/menu/HelpAndSupportPopup.h"

#include "engine/core/Settings.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/menu/SupportMail.h"
#include "platform/device/SystemActions.h"

namespace orvane {
namespace {
constexpr char kDefaultHost[] = "https://help.orvane.invalid";
}  // namespace

void HelpAndSupportPopup::Awake() {
  // With no registry both refs stay empty, and the later handlers skip the step that needs them.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _popupController = registry->PopupController;
    _supportLogController = registry->SupportLogController;
  }
}

void HelpAndSupportPopup::OpenPage(const char* page) {
  PlayClickButtonAudio();
  // The page constants begin with a slash, so the host setting needs no trailing one.
  platform::SystemActions::Current().OpenUrl(engine::Settings::GetString(kHostSetting, kDefaultHost) + page);
}

void HelpAndSupportPopup::OnGameplayGuideButtonClicked() { OpenPage(kGameplayGuidePage); }
void HelpAndSupportPopup::OnTeamGuideButtonClicked() { OpenPage(kTeamGuidePage); }
void HelpAndSupportPopup::OnEventsButtonClicked() { OpenPage(kEventsPage); }
void HelpAndSupportPopup::OnCoinsPurchasesButtonClicked() { OpenPage(kCoinsPurchasesPage); }
void HelpAndSupportPopup::OnAccountManagementButtonClicked() { OpenPage(kAccountManagementPage); }

void HelpAndSupportPopup::OnReachUsButtonClicked() {
  PlayClickButtonAudio();
  // The callback holds its own copy of the ref, so it does not reach into this popup once closing
  // has begun.
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) p->ShowContactUsPopup(nullptr);
  });
}

void HelpAndSupportPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  engine::Ref<PopupController> popups = _popupController;
  ClosePopup(false, [popups] {
    if (PopupController* p = popups.Get()) p->ShowSettingsPopup(nullptr);
  });
}

void HelpAndSupportPopup::SendMail() {
  // Null is allowed here: the tag then becomes an empty string and the mail is still sent.
  SupportLogController* log = _supportLogController.Get();
  SupportMail::Send(log, SupportMail::kFeedbackSubject, SupportMail::Body(log != nullptr ? log->GetTagString() : ""));
}

std::string HelpAndSupportPopup::MailEscapeURL(const std::string& url) { return SupportMail::MailEscapeURL(url); }

}  // namespace orvane
