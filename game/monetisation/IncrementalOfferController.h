#pragma once
#include "engine/core/Component.h"

namespace orvane {

// The ladder of ever larger bundles, as far as the menu and the popup controller reach it: the
// ladder repair at each menu start, availability (the shared side-bar slot) and the automatic
// show. The offer is not in this build yet: the test answers false (with a log line), the repair
// and the show do nothing. A long-lived controller of the registry.
class IncrementalOfferController : public engine::Component {
 public:
  void ArrangeIncrementalOfferType();
  bool IsIncrementalOfferAvailable() const;
  void ShowIncrementalOfferPopupAutomatic();
};

}  // namespace orvane
