/*
 * Turns a topic button's title into a support mail: the click goes to SendMail, which builds the
 * body from the player's tag and an optional heading and passes it to SupportMail.
 */
#include "game/menu/ContactUsPopup.h"

#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/menu/SupportMail.h"

namespace orvane {

void ContactUsPopup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _supportLogController = registry->SupportLogController;
  }
}

void ContactUsPopup::OnReachUsButtonClicked(const std::string& mailTitle) {
  PlayClickButtonAudio();
  SendMail(mailTitle);
}

void ContactUsPopup::OnCloseButtonClicked() {
  PlayClickButtonAudio();
  ClosePopup(true, nullptr);
}

void ContactUsPopup::SendMail(const std::string& mailTitle) {
  SupportLogController* log = _supportLogController.Get();
  // Without a log controller the tag is empty and the mail is still sent.
  const std::string tag = log != nullptr ? log->GetTagString() : std::string();
  // The title must match the constant exactly to get the heading.
  const std::string heading = mailTitle == kAdvertisementError ? kAdvertisementHeading : "";
  SupportMail::Send(log, mailTitle, SupportMail::Body(tag, heading));
}

std::string ContactUsPopup::MailEscapeURL(const std::string& url) { return SupportMail::MailEscapeURL(url); }

}  // namespace orvane
