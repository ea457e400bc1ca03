#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/profile/InAppOfferTypes.h"

namespace orvane {

class UserController;
class PopupController;
class TimeController;

// The starter and remove-ads offers, a long-lived controller of the registry. This build holds the
// checks the popup controller's automatic offer and the menu's side bars ask, and opens the offer
// popup without the purchase relays; the purchase flow of the offers and the choice of the current
// offer at each menu start are not here yet (that choice logs and changes nothing).
class InAppOfferController : public engine::Component {
 public:
  void Start() override;

  // At each menu start: the choice of the current offer. Not built yet: it logs and changes nothing.
  void ArrangeInAppOfferType();
  // Player level above 4 and the offer not yet bought.
  bool IsInAppOfferAvailable(InAppOfferTypes inAppOfferType) const;
  // Player level above 4 and a type other than None.
  bool ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType) const;
  // Stores device UTC now under "LastShowInAppOfferPopupTime_<type name>" and opens the offer.
  void ShowInAppOfferPopupAutomatic(InAppOfferTypes inAppOfferType);
  // Queues the offer popup (one more popup each call).
  void ShowInAppOfferPopup(InAppOfferTypes inAppOfferType);
  // The offer has been bought: the preference "StarterOffer" or "RemoveAdsOffer" is 1.
  bool IsInAppOfferFinished(InAppOfferTypes inAppOfferType) const;

 private:
  int UserLevel() const;

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
};

}  // namespace orvane
