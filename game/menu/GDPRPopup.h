#pragma once

#include "engine/core/Ref.h"
#include "game/core/Popup.h"

namespace orvane {

class UserController;

// The data-consent notice: closing it stores the consent; its two links open the terms of service
// and the privacy policy (the settings "legal.termsOfServiceUrl" and "legal.privacyPolicyUrl").
class GDPRPopup : public Popup {
 public:
  static constexpr const char* kTermsSetting = "legal.termsOfServiceUrl";
  static constexpr const char* kPrivacySetting = "legal.privacyPolicyUrl";

  void OnCloseButtonClicked() override;
  void OnTermsOfServiceclicked();
  void OnPrivacyPolicyClicked();

  void Awake() override;

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
