#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/rewards/WheelOfFortuneReward.h"

namespace orvane {

// The lucky wheel, as far as the menu reaches it: the automatic-popup test, the automatic show
// and the claim events the menu's bars follow. The wheel itself is not in this build yet: the test
// answers false (with a log line) and the events are never raised. A long-lived controller of the
// registry.
class WheelOfFortuneController : public engine::Component {
 public:
  engine::Event<const WheelOfFortuneReward&> OnWheelOfFortuneRewardClaimStart;
  engine::Event<const WheelOfFortuneReward&> OnWheelOfFortuneRewardClaimSuccess;

  bool ShouldShowWheelOfFortunePopupAutomatic() const;
  void ShowWheelOfFortunePopupAutomatic();
};

}  // namespace orvane
