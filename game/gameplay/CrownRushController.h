#pragma once
#include "engine/core/Component.h"

namespace orvane {

// The UFO Rush event, as far as the popup controller reaches it: whether the event is available,
// which picks the pre-level popup with the event's panel. The event is not in this build yet: the
// test answers false (with a log line), so the plain pre-level popup opens. A long-lived
// controller of the registry.
class CrownRushController : public engine::Component {
 public:
  bool IsCrownRushAvailable() const;
};

}  // namespace orvane
