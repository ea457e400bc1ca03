#pragma once
#include "engine/core/Component.h"

namespace orvane {

// The holiday offer, as far as the menu reaches it: its availability (the shared side-bar slot),
// the automatic-popup test and the automatic show. The offer is not in this build yet: both tests
// answer false (with a log line). A long-lived controller of the registry.
class SpecialOfferController : public engine::Component {
 public:
  bool IsSpecialOfferAvailable() const;
  bool ShouldShowSpecialOfferPopupAutomatic() const;
  void ShowSpecialOfferPopupAutomatic();
};

}  // namespace orvane
