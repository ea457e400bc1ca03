#include "game/rewards/DailyRewardController.h"

#include "engine/core/Log.h"

namespace orvane {

bool DailyRewardController::ShouldShowDailyRewardPopupAutomatic() const {
  engine::Debug::Log("DailyRewardController: the daily chest is not in this build; its automatic popup is not due");
  return false;
}

void DailyRewardController::ShowDailyRewardPopupAutomatic() {
  engine::Debug::Log("DailyRewardController: the daily chest is not in this build; nothing is shown");
}

}  // namespace orvane
