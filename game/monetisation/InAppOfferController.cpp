#include "game/monetisation/InAppOfferController.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/InAppOfferPopupArgs.h"
#include "game/monetisation/PurchaseController.h"
#include "game/profile/UserController.h"

namespace orvane {

void InAppOfferController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _timeController = registry->TimeController;
  }
}

void InAppOfferController::ArrangeInAppOfferType() {
  engine::Debug::Log(
      "InAppOfferController: the starter and remove-ads offers are not in this build; the current offer stays as it "
      "is");
}

int InAppOfferController::UserLevel() const {
  const UserController* user = _userController.Get();
  return user != nullptr ? user->GetUserLevel() : 0;
}

bool InAppOfferController::IsInAppOfferAvailable(InAppOfferTypes inAppOfferType) const {
  return UserLevel() > 4 && !IsInAppOfferFinished(inAppOfferType);
}

bool InAppOfferController::ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType) const {
  return UserLevel() > 4 && inAppOfferType != InAppOfferTypes::None;
}

void InAppOfferController::ShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType) {
  const TimeController* time = _timeController.Get();
  engine::Preferences::SetInt("LastShowInAppOfferPopupTime_" + ToString(inAppOfferType),
                              time != nullptr ? time->GetClientUTCTimestamp() : 0);
  ShowInAppOfferPopup(inAppOfferType);
}

void InAppOfferController::ShowInAppOfferPopup(InAppOfferTypes inAppOfferType) {
  if (PopupController* popups = _popupController.Get()) {
    popups->ShowInAppOfferPopup(
        std::make_shared<InAppOfferPopupArgs>(inAppOfferType, nullptr, nullptr, nullptr, nullptr));
  }
}

bool InAppOfferController::IsInAppOfferFinished(InAppOfferTypes inAppOfferType) const {
  switch (inAppOfferType) {
    case InAppOfferTypes::StarterOffer: return engine::Preferences::GetInt(PurchaseController::kStarterOfferKey) == 1;
    case InAppOfferTypes::RemoveAdsOffer:
      return engine::Preferences::GetInt(PurchaseController::kRemoveAdsOfferKey) == 1;
    default: return false;
  }
}

}  // namespace orvane
