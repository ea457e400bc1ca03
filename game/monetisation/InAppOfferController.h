#pragma once
#include "engine/core/Component.h"
#include "game/profile/InAppOfferTypes.h"

namespace orvane {

// The starter and remove-ads offers, as far as the menu and the popup controller reach them: the
// choice of the current offer at each menu start, availability (the side bars), the finished
// flags and the automatic popup. The offers are not in this build yet: every test answers false
// (with a log line) and the choice of the current offer changes nothing. A long-lived controller
// of the registry.
class InAppOfferController : public engine::Component {
 public:
  void ArrangeInAppOfferType();
  bool IsInAppOfferAvailable(InAppOfferTypes type) const;
  bool IsInAppOfferFinished(InAppOfferTypes type) const;
  bool ShouldShowInAppOfferPopupAutomatic(InAppOfferTypes type) const;
  void ShowInAppOfferPopupAutomatic(InAppOfferTypes type);
};

}  // namespace orvane
