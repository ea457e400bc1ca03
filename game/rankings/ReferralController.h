#pragma once
#include "engine/core/Component.h"

namespace orvane {

// Referrals, as far as the menu's automatic popups reach them. In this edition the invite-friends
// popup is never due; its automatic show is not in this build yet and only logs. A long-lived
// controller of the registry.
class ReferralController : public engine::Component {
 public:
  bool ShouldShowInviteFriendsPopupAutomatic() const;
  void ShowInAppOfferPopupAutomatic();
};

}  // namespace orvane
