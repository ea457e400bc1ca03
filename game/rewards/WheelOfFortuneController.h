#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/WheelOfFortuneReward.h"

namespace orvane {

class UserController;
class ConfigController;
class PopupController;
class NetworkController;
class AudioController;
class RewardController;
class TimeController;
class SessionDataController;
class SupportLogController;

// The lucky wheel: its eight slices, the weighted pick, whether the menu offers the wheel today,
// its popup, and the two claims. The free spin of the day is confirmed by the backend (OK stamps
// the day and grants the slice kept for it; AlreadyClaimed only stamps; other codes change
// nothing); a spin paid with a video grants at once and stamps nothing. The slice is picked on the
// engine's Random from a list of ceil(weight) entries per slice, 101 in all. A long-lived
// controller of the registry; the table is built when it is created, the pick list when it starts.
class WheelOfFortuneController : public engine::Component {
 public:
  using ClaimCallback = std::function<void(ReturnCodes, const ClaimWheelOfFortuneResponseDTO&)>;

  engine::Event<const WheelOfFortuneReward&> OnWheelOfFortuneRewardClaimStart;
  engine::Event<const WheelOfFortuneReward&> OnWheelOfFortuneRewardClaimSuccess;
  engine::Event<> OnWheelOfFortunePopupOpen;
  engine::Event<> OnWheelOfFortunePopupClose;

  WheelOfFortuneController();
  void Start() override;

  // Network, not the first session, a configured minimum level above 0 that the player reached,
  // and the last free spin on an earlier UTC day (or never); tested in that order.
  bool ShouldShowWheelOfFortunePopupAutomatic();
  void ShowWheelOfFortunePopupAutomatic();
  void ShowWheelOfFortunePopup();

  float GetWheelOfFortuneRewardAnglePerItem() const;
  // A slice key (1 to 8) picked by weight.
  std::int32_t GetRandomWheelOfFortuneRewardIndex() const;
  // The slice's record; any other index gives an empty record that grants nothing.
  WheelOfFortuneReward GetAppropriateWheelOfFortuneReward(std::int32_t index) const;
  // The free spin: keeps the reward and the callback and sends the claim.
  void ClaimWheelOfFortune(const WheelOfFortuneReward& reward, ClaimCallback callback);
  // A spin paid with a video: grants at once, no backend call, no stamp.
  void ClaimWheelOfFortuneReward(const WheelOfFortuneReward& reward);
  void OnClaimWheelOfFortuneRequestFinished(const ClaimWheelOfFortuneResponseDTO& response);
  // Clears the reward being claimed and builds the pick list.
  void InitializeVariables();

  const std::vector<std::int32_t>& GetWeightedChances() const { return _wheelOfFortuneRewardWeightedChances; }

 private:
  void TakeCollaborators();
  void SupportLog(const std::string& message) const;

  std::map<std::int32_t, WheelOfFortuneReward> _wheelOfFortuneRewards;
  std::map<std::int32_t, float> _wheelOfFortuneRewardDropChances;
  std::vector<std::int32_t> _wheelOfFortuneRewardWeightedChances;
  WheelOfFortuneReward _claimedWheelOfFortuneReward;
  ClaimCallback _onClaimWheelOfFortune;

  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<SupportLogController> _supportLogController;
  VexoLogController _logController{VexoLogLevels::Log, "WheelOfFortuneController"};
};

}  // namespace orvane
