/*
 * Runs the daily chest: it decides whether the popup may open by itself, opens it with callbacks
 * that pass popup events on to this controller's own events, and carries out the claim. A claim
 * stores the caller's callback, sends a network request and finishes in
 * OnClaimDailyRewardRequestFinished, which updates the claim time, has the reward calculated and
 * calls back. The claim time saved there is what the automatic check reads later.
 */
#include "game/rewards/DailyRewardController.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/text/Format.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/DailyRewardPopupArgs.h"
#include "game/rewards/RewardController.h"

namespace orvane {

void DailyRewardController::Start() {
  TakeCollaborators();
  InitializeVariables();
}

// Entry points call this as well as Start, so they also work before Start has run. The user
// controller serves as the mark that everything was taken; while it is null, each call tries the
// registry again. Without a registry the references stay as they are, which is why callers check
// them for null.
void DailyRewardController::TakeCollaborators() {
  if (_userController.Get() != nullptr) return;
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _configController = registry->ConfigController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _audioController = registry->AudioController;
    _rewardController = registry->RewardController;
    _timeController = registry->TimeController;
    _sessionDataController = registry->SessionDataController;
    _supportLogController = registry->SupportLogController;
  }
}

// Drops any callback stored so far, so a claim has to begin after Start for its callback to be
// kept.
void DailyRewardController::InitializeVariables() { _onClaimDailyReward = nullptr; }

void DailyRewardController::SupportLog(const std::string& message) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(DailyRewardController), SupportLogType::INFO);
  }
}

// Any missing controller means no popup. The first session is left out, and the level must be
// above 10: level 10 fails, level 11 passes.
bool DailyRewardController::ShouldShowDailyRewardPopupAutomatic() {
  TakeCollaborators();
  const NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  const ConfigController* config = _configController.Get();
  const TimeController* time = _timeController.Get();
  if (network == nullptr || user == nullptr || config == nullptr || time == nullptr) return false;
  return network->IsNetworkConnected() && user->GetSessionCount() != 1 && config->DailyRewardABStatus > 0 &&
         user->GetUserLevel() > 10 &&
         time->CheckCurrentDayFutureFromGivenUTCTimestamp(user->GetDailyRewardLastClaimTimestamp());
}

// Does not repeat the conditions of ShouldShowDailyRewardPopupAutomatic; the caller asks that
// first.
void DailyRewardController::ShowDailyRewardPopupAutomatic() { ShowDailyRewardPopup(); }

void DailyRewardController::ShowDailyRewardPopup() {
  TakeCollaborators();
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The popup's callbacks hold a Ref and do nothing once the controller is gone. They read the
  // event when they fire, so handlers attached after the popup opened are reached too.
  engine::Ref<DailyRewardController> self(this);
  popups->ShowDailyRewardPopup(std::make_shared<DailyRewardPopupArgs>(
      [self] {
        if (DailyRewardController* daily = self.Get()) VexoActionExtension::SafeInvoke(daily->OnDailyRewardClaimStart);
      },
      [self](const DailyReward* reward) {
        if (DailyRewardController* daily = self.Get()) {
          VexoActionExtension::SafeInvoke(daily->OnDailyRewardClaimSuccess, reward);
        }
      },
      [self] {
        if (DailyRewardController* daily = self.Get()) VexoActionExtension::SafeInvoke(daily->OnDailyRewardPopupOpen);
      },
      [self] {
        if (DailyRewardController* daily = self.Get()) VexoActionExtension::SafeInvoke(daily->OnDailyRewardPopupClose);
      }));
}

void DailyRewardController::ClaimDailyReward(ClaimCallback callback) {
  TakeCollaborators();
  // There is room for one callback only: a second claim made before the answer arrives replaces
  // the first one's callback.
  _onClaimDailyReward = std::move(callback);
  NetworkController* network = _networkController.Get();
  // On this path the callback runs before ClaimDailyReward returns.
  if (network == nullptr) {
    // No request layer: the claim ends as one without a valid answer.
    OnClaimDailyRewardRequestFinished(ClaimDailyRewardResponseDTO{});
    return;
  }
  engine::Ref<DailyRewardController> self(this);
  network->ClaimDailyRewardRequest([self](const ClaimDailyRewardResponseDTO& response) {
    if (DailyRewardController* daily = self.Get()) daily->OnClaimDailyRewardRequestFinished(response);
  });
}

void DailyRewardController::OnClaimDailyRewardRequestFinished(const ClaimDailyRewardResponseDTO& response) {
  const auto code = static_cast<ReturnCodes>(response.serverReturnCode);
  _logController.Log(VexoLogLevels::Warning,
                     engine::Format("OnClaimDailyRewardRequestFinished Code -> {0}", response.serverReturnCode));
  SupportLog(engine::Format("OnClaimDailyRewardRequestFinished. Return Code: {0}", ToString(code)));
  // The callback may start a new claim; this answer's callback is taken first.
  ClaimCallback callback = std::move(_onClaimDailyReward);
  // A move may leave the source in an unspecified state, so the member is cleared explicitly.
  _onClaimDailyReward = nullptr;
  UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (code == ReturnCodes::OK) {
    // Saved before the callback runs, so a callback that asks about the daily reward already sees
    // the new claim time.
    if (user != nullptr && time != nullptr) user->SetDailyRewardLastClaimTimestamp(time->GetClientUTCTimestamp());
    // Stays empty when there is no RewardController. The callback can therefore get OK without a
    // reward and must test the optional, not just the code.
    std::optional<DailyReward> reward;
    if (RewardController* rewards = _rewardController.Get()) {
      reward = rewards->CalculateDailyReward();
      rewards->ClaimDailyReward(*reward);
    }
    VexoActionExtension::SafeInvoke(callback, code, response, reward);
    if (reward) {
      // For a chest with a power-up, whose gold amount is -1, this logs "Gold: -1", followed by
      // one line per power-up.
      SupportLog(engine::Format("Daily Reward Claimed. Gold: {0}", reward->GoldRewardAmount));
      for (const PowerUpDTO& powerUp : reward->PowerUpRewardList) {
        SupportLog(engine::Format("Daily Reward Claimed. Power Up Type: {0} - Power Up Amount: {1}",
                                  ToString(powerUp.powerUpType), powerUp.powerUpAmount));
      }
    }
    return;
  }
  // Nothing is granted here, but the claim time is still brought up to date for the automatic
  // popup check. Other failures leave it unchanged.
  if (code == ReturnCodes::AlreadyClaimed && user != nullptr && time != nullptr) {
    user->SetDailyRewardLastClaimTimestamp(time->GetClientUTCTimestamp());
  }
  // Every code other than OK ends here with an empty reward, so the caller hears about failures as
  // well.
  VexoActionExtension::SafeInvoke(callback, code, response, std::optional<DailyReward>{});
}

}  // namespace orvane
