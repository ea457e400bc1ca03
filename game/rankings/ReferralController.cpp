#include "game/rankings/ReferralController.h"

#include "engine/core/Log.h"

namespace orvane {

bool ReferralController::ShouldShowInviteFriendsPopupAutomatic() const {
  engine::Debug::Log("ReferralController: the invite-friends popup is never due in this edition");
  return false;
}

void ReferralController::ShowInAppOfferPopupAutomatic() {
  engine::Debug::Log("ReferralController: the invite-friends popup is not in this build; nothing is shown");
}

}  // namespace orvane
