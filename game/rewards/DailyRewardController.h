#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/rewards/DailyReward.h"

namespace orvane {

// The daily chest, as far as the menu reaches it: the automatic-popup test, the automatic show
// and the claim events the menu's gold bar follows. The chest itself is not in this build yet:
// the test answers false (with a log line), so the menu's choice goes on to the next rule, and
// the events are never raised. A long-lived controller of the registry.
class DailyRewardController : public engine::Component {
 public:
  // A claim began (the bars freeze) / ended; a claim without a reward passes null.
  engine::Event<> OnDailyRewardClaimStart;
  engine::Event<const DailyReward*> OnDailyRewardClaimSuccess;

  bool ShouldShowDailyRewardPopupAutomatic() const;
  void ShowDailyRewardPopupAutomatic();
};

}  // namespace orvane
