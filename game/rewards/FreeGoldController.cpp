/*
 * Settles the recurring free gold claim against the due time kept with the user. ClaimFreeGold
 * checks the time left, builds an OK answer and passes it to OnClaimFreeGoldRequestComplete, which
 * writes the due time and adds the gold. ReferenceTime supplies the clock for both the remaining
 * time and the AlreadyClaimed stamp. Start has to fill the controller references first: until then
 * the due time reads as 0, but a claim still ends with false because there is no user to pay.
 */
#include "game/rewards/FreeGoldController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/core/ControllerManager.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"

namespace orvane {

void FreeGoldController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _timeController = registry->TimeController;
    _userController = registry->UserController;
    _networkController = registry->NetworkController;
    _supportLogController = registry->SupportLogController;
  }
}

std::int64_t FreeGoldController::ReferenceTime() const {
  const TimeController* time = _timeController.Get();
  if (time == nullptr) return 0;
  const int server = time->GetServerTime();
  return server != 0 ? server : time->GetClientUTCTimestamp();
}

std::int32_t FreeGoldController::GetRemainingTimestampToNextFreeGold() const {
  const UserController* user = _userController.Get();
  const std::int64_t next = user != nullptr ? user->GetFreeGoldNextClaimTimestamp() : 0;
  // Floored at 0 once the due time has passed: due at 21600 with the clock at 22000 gives 0, not
  // -400.
  const std::int64_t remaining = std::max<std::int64_t>(0, next - ReferenceTime());
  return static_cast<std::int32_t>(std::min<std::int64_t>(remaining, std::numeric_limits<std::int32_t>::max()));
}

bool FreeGoldController::IsFreeGoldClaimable() const { return GetRemainingTimestampToNextFreeGold() <= 0; }

void FreeGoldController::ClaimFreeGold() {
  if (GetRemainingTimestampToNextFreeGold() > 0) {
    VexoActionExtension::SafeInvoke(OnFreeGoldClaimed, false);
    return;
  }
  ClaimFreeGoldResponseDTO response;
  response.serverReturnCode = static_cast<std::int32_t>(ReturnCodes::OK);
  OnClaimFreeGoldRequestComplete(response);
}

void FreeGoldController::OnClaimFreeGoldRequestComplete(const ClaimFreeGoldResponseDTO& response) {
  const std::int32_t code = response.serverReturnCode;
  const auto returnCode = static_cast<ReturnCodes>(code);
  // The enumeration's name, or the number of a code it does not know.
  const std::string codeName = IsDefined(returnCode) ? ToString(returnCode) : std::to_string(code);
  _logController.Log(VexoLogLevels::Log,
                     "Complete Code -> " + std::to_string(code) +
                         " - Next Claim Timestamp: " + std::to_string(response.freeGoldNextClaimTimestamp) +
                         " - Remaining Claim Timestamp: " + std::to_string(response.freeGoldRemainingClaimTimestamp));
  SupportLogController* supportLog = _supportLogController.Get();
  if (supportLog != nullptr) {
    supportLog->Log("Free Gold Claimed. Return Code: " + codeName, typeid(FreeGoldController), SupportLogType::INFO);
  }
  UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (returnCode == ReturnCodes::AlreadyClaimed) {
    if (user != nullptr) {
      // Turns seconds left into a point in time: 3000 s left at clock 1000 gives 4000. The sum is
      // made in 64 bits and clamped, so it cannot wrap when stored in 32.
      const std::int64_t next = std::int64_t{response.freeGoldRemainingClaimTimestamp} + ReferenceTime();
      user->SetFreeGoldNextClaimTimestamp(
          static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, std::numeric_limits<std::int32_t>::max())));
    }
    // Listeners get true here although no gold is added, so true alone does not tell them that
    // gold was granted.
    VexoActionExtension::SafeInvoke(OnFreeGoldClaimed, true);
    return;
  }
  // Both the user and the clock are required before anything changes, so gold is never added
  // without a new due time.
  if (returnCode != ReturnCodes::OK || user == nullptr || time == nullptr) {
    VexoActionExtension::SafeInvoke(OnFreeGoldClaimed, false);
    return;
  }
  // Stamped before the event is raised, so a listener that asks for the remaining time already
  // sees the new wait of 360 minutes, or 21600 s.
  user->SetFreeGoldNextClaimTimestamp(time->AddMinutesToCurrentTimestamp(kFreeGoldIntervalMinutes));
  user->AddGold(kFreeGoldAmount);
  VexoActionExtension::SafeInvoke(OnFreeGoldClaimed, true);
  if (supportLog != nullptr) {
    supportLog->Log("Free Gold Claimed. Gold: " + std::to_string(kFreeGoldAmount), typeid(FreeGoldController),
                    SupportLogType::INFO);
  }
}

}  // namespace orvane
