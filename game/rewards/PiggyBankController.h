#pragma once
#include "engine/core/Component.h"

namespace orvane {

// The piggy bank, as far as the menu reaches it: its availability (the side button and the
// remove-ads holder's size follow it), the automatic-popup test and the automatic show. The piggy
// bank is not in this build yet: both tests answer false (with a log line). A long-lived
// controller of the registry.
class PiggyBankController : public engine::Component {
 public:
  bool IsPiggyBankAvailable() const;
  bool ShouldShowPiggyBankPopupAutomatic() const;
  void ShowPiggyBankPopupAutomatic();
};

}  // namespace orvane
