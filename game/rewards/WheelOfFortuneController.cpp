/*
 * Turns weights into a spin result and a result into a grant. The slice table and the weight table
 * share the keys 1 to 8; the weights are expanded into a list, and a key drawn from it leads back
 * to the slice's record. A free claim parks its reward and callback in members until the answer
 * arrives, so there is room for one pending claim at a time. Collaborators come from the registry
 * and are tested for null before use.
 */
#include "game/rewards/WheelOfFortuneController.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Random.h"
#include "engine/text/Format.h"
#include "game/core/ConfigController.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/RewardController.h"
#include "game/rewards/WheelOfFortunePopupArgs.h"

namespace orvane {

WheelOfFortuneController::WheelOfFortuneController() {
  const PowerUpDTO none{};
  // The reward arguments are gold, infinite-life minutes and power-up, so slice 2 gives 30 minutes
  // and slice 4 gives 1000 gold.
  _wheelOfFortuneRewards = {
      {1, WheelOfFortuneReward(0, 0, PowerUpDTO{PowerUpTypes::Hint, 2})},      {2, WheelOfFortuneReward(0, 30, none)},
      {3, WheelOfFortuneReward(0, 0, PowerUpDTO{PowerUpTypes::ExtraTime, 1})}, {4, WheelOfFortuneReward(1000, 0, none)},
      {5, WheelOfFortuneReward(0, 0, PowerUpDTO{PowerUpTypes::Magnet, 1})},    {6, WheelOfFortuneReward(50, 0, none)},
      {7, WheelOfFortuneReward(0, 0, PowerUpDTO{PowerUpTypes::Shuffle, 2})},   {8, WheelOfFortuneReward(100, 0, none)},
  };
  // Keys must match the table above, because a drawn key is looked up there. The weights need not
  // add up to 100: only their rounded-up entry counts matter, so 0.1 acts as one entry in 101.
  _wheelOfFortuneRewardDropChances = {{1, 15.0f}, {2, 15.0f}, {3, 15.0f}, {4, 0.1f},
                                      {5, 15.0f}, {6, 20.0f}, {7, 15.0f}, {8, 4.99f}};
}

// Until this has run the pick list is empty and a draw returns 0, which is no slice.
void WheelOfFortuneController::Start() {
  TakeCollaborators();
  InitializeVariables();
}

void WheelOfFortuneController::TakeCollaborators() {
  // The user controller stands for the whole set: once it resolves, nothing is looked up again.
  // Until then each public entry that calls this method retries, so a registry that comes up late
  // is still found.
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

void WheelOfFortuneController::SupportLog(const std::string& message) const {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(WheelOfFortuneController), SupportLogType::INFO);
  }
}

void WheelOfFortuneController::InitializeVariables() {
  _claimedWheelOfFortuneReward = WheelOfFortuneReward{};
  // Cleared first, so that running this again does not double the entries.
  _wheelOfFortuneRewardWeightedChances.clear();
  for (const auto& [key, weight] : _wheelOfFortuneRewardDropChances) {
    if (!(weight > 0.0f)) continue;
    int added = 0;
    // Adds one entry before testing, so a positive weight always gets at least one: 0.1 gives 1,
    // 4.99 gives 5 and 15 gives exactly 15.
    do {
      _wheelOfFortuneRewardWeightedChances.push_back(key);
      ++added;
    } while (weight > static_cast<float>(added));
  }
}

bool WheelOfFortuneController::ShouldShowWheelOfFortunePopupAutomatic() {
  TakeCollaborators();
  const NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  const ConfigController* config = _configController.Get();
  const TimeController* time = _timeController.Get();
  // A missing collaborator counts as no offer.
  if (network == nullptr || user == nullptr || config == nullptr || time == nullptr) return false;
  // A minimum level of 0 switches the offer off for everyone; with a minimum of 10, a player at
  // level 10 qualifies and one at 9 does not.
  return network->IsNetworkConnected() && user->GetSessionCount() != 1 && config->LuckySpinMinLevel > 0 &&
         user->GetUserLevel() >= config->LuckySpinMinLevel &&
         time->CheckCurrentDayFutureFromGivenUTCTimestamp(user->GetWheelOfFortuneLastClaimTimestamp());
}

// Tests no conditions itself; a caller that needs them asks ShouldShowWheelOfFortunePopupAutomatic
// first.
void WheelOfFortuneController::ShowWheelOfFortunePopupAutomatic() { ShowWheelOfFortunePopup(); }

void WheelOfFortuneController::ShowWheelOfFortunePopup() {
  TakeCollaborators();
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The callbacks hold this Ref instead of a bare `this` and ask it again at each call, so they do
  // nothing once it gives null.
  engine::Ref<WheelOfFortuneController> self(this);
  popups->ShowWheelOfFortunePopup(std::make_shared<WheelOfFortunePopupArgs>(
      [self](const WheelOfFortuneReward& reward) {
        if (WheelOfFortuneController* wheel = self.Get()) {
          VexoActionExtension::SafeInvoke(wheel->OnWheelOfFortuneRewardClaimStart, reward);
        }
      },
      [self](const WheelOfFortuneReward& reward) {
        if (WheelOfFortuneController* wheel = self.Get()) {
          VexoActionExtension::SafeInvoke(wheel->OnWheelOfFortuneRewardClaimSuccess, reward);
        }
      },
      [self] {
        if (WheelOfFortuneController* wheel = self.Get()) {
          VexoActionExtension::SafeInvoke(wheel->OnWheelOfFortunePopupOpen);
        }
      },
      [self] {
        if (WheelOfFortuneController* wheel = self.Get()) {
          VexoActionExtension::SafeInvoke(wheel->OnWheelOfFortunePopupClose);
        }
      }));
}

float WheelOfFortuneController::GetWheelOfFortuneRewardAnglePerItem() const {
  // Eight slices give 45 degrees each; the angle follows the table's size.
  return 360.0f / static_cast<float>(_wheelOfFortuneRewards.size());
}

std::int32_t WheelOfFortuneController::GetRandomWheelOfFortuneRewardIndex() const {
  if (_wheelOfFortuneRewardWeightedChances.empty()) return 0;
  // Every position is equally likely, so a key's chance is its share of entries: key 6 fills 20 of
  // 101.
  const int position = engine::Random::Range(0, static_cast<int>(_wheelOfFortuneRewardWeightedChances.size()));
  return _wheelOfFortuneRewardWeightedChances[static_cast<std::size_t>(position)];
}

WheelOfFortuneReward WheelOfFortuneController::GetAppropriateWheelOfFortuneReward(std::int32_t index) const {
  // Uses find because operator[] would insert a record for an unknown key and cannot be called on
  // a const map.
  auto it = _wheelOfFortuneRewards.find(index);
  return it != _wheelOfFortuneRewards.end() ? it->second : WheelOfFortuneReward{};
}

void WheelOfFortuneController::ClaimWheelOfFortune(const WheelOfFortuneReward& reward, ClaimCallback callback) {
  TakeCollaborators();
  // Both members must be set before the request goes out, since the answer handler reads them. The
  // reward is copied, so the caller's object need not outlive the call.
  _claimedWheelOfFortuneReward = reward;
  _onClaimWheelOfFortune = std::move(callback);
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    // Without a network controller the answer is handled at once, so the callback can run before
    // this method returns.
    OnClaimWheelOfFortuneRequestFinished(ClaimWheelOfFortuneResponseDTO{});
    return;
  }
  engine::Ref<WheelOfFortuneController> self(this);
  network->ClaimWheelOfFortuneRequest([self](const ClaimWheelOfFortuneResponseDTO& response) {
    if (WheelOfFortuneController* wheel = self.Get()) wheel->OnClaimWheelOfFortuneRequestFinished(response);
  });
}

// Leaves the parked reward and callback alone, so a free claim still waiting for its answer is not
// disturbed.
void WheelOfFortuneController::ClaimWheelOfFortuneReward(const WheelOfFortuneReward& reward) {
  TakeCollaborators();
  if (RewardController* rewards = _rewardController.Get()) rewards->ClaimWheelOfFortuneReward(reward);
}

void WheelOfFortuneController::OnClaimWheelOfFortuneRequestFinished(const ClaimWheelOfFortuneResponseDTO& response) {
  const auto code = static_cast<ReturnCodes>(response.serverReturnCode);
  _logController.Log(VexoLogLevels::Warning,
                     engine::Format("OnClaimWheelOfFortuneRequestFinished Code -> {0}", response.serverReturnCode));
  SupportLog(engine::Format("OnClaimWheelOfFortuneRequestFinished. Return Code: {0}", ToString(code)));
  // The callback is taken out and the member emptied before it runs, so a callback that starts
  // another claim can store its own without it being wiped here.
  ClaimCallback callback = std::move(_onClaimWheelOfFortune);
  _onClaimWheelOfFortune = nullptr;
  UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (code == ReturnCodes::OK) {
    // The day is stamped before the callback runs, so a caller that asks there whether to offer
    // the wheel already sees today's claim.
    if (user != nullptr && time != nullptr) user->SetWheelOfFortuneLastClaimTimestamp(time->GetClientUTCTimestamp());
    // A local copy, because the callback may start a new claim and overwrite the member while the
    // log lines below still describe this one.
    const WheelOfFortuneReward reward = _claimedWheelOfFortuneReward;
    if (RewardController* rewards = _rewardController.Get()) rewards->ClaimWheelOfFortuneReward(reward);
    VexoActionExtension::SafeInvoke(callback, code, response);
    SupportLog(engine::Format("Wheel Of Fortune Claimed. Gold: {0}", reward.GoldRewardAmount));
    SupportLog(
        engine::Format("Wheel Of Fortune Claimed. Infinite Life Minutes: {0}", reward.InfiniteLifeRewardMinutes));
    // An amount of 0 means the slice has no power-up, so no line is written for it.
    if (reward.PowerUpReward.powerUpAmount > 0) {
      SupportLog(engine::Format("Wheel Of Fortune Claimed. Power Up Type: {0} - Power Up Amount: {1}",
                                ToString(reward.PowerUpReward.powerUpType), reward.PowerUpReward.powerUpAmount));
    }
    return;
  }
  // The backend says today's spin is already used, so the local stamp is brought into line and the
  // wheel is not offered again today; nothing is granted.
  if (code == ReturnCodes::AlreadyClaimed && user != nullptr && time != nullptr) {
    user->SetWheelOfFortuneLastClaimTimestamp(time->GetClientUTCTimestamp());
  }
  // Other codes reach only this call: the stamp stays as it was and the caller learns the code.
  VexoActionExtension::SafeInvoke(callback, code, response);
}

}  // namespace orvane
