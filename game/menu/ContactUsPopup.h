#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class SupportLogController;

// The support mail by topic: each topic button sends the mail with its own title as the subject
// and the player's data attached. An advertisement problem asks for a picture of the clip first.
class ContactUsPopup : public Popup {
 public:
  static constexpr const char* kAdvertisementError = "Advertisement Error";
  static constexpr const char* kAdvertisementHeading = "PLEASE ATTACH A VISUAL OF THE ADVERTISEMENT CLIP/VIDEO";

  void OnReachUsButtonClicked(const std::string& mailTitle);
  void OnCloseButtonClicked() override;
  void SendMail(const std::string& mailTitle);
  static std::string MailEscapeURL(const std::string& url);

  void Awake() override;

 private:
  engine::Ref<SupportLogController> _supportLogController;
};

}  // namespace orvane
