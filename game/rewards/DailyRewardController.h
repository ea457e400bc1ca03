#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/DailyReward.h"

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

// The daily chest: whether the menu offers it today, its popup, and the backend claim. The
// backend decides whether today's chest is still there: OK stamps the day and grants a freshly
// drawn reward (whether or not the popup is still open), AlreadyClaimed only stamps the day, any
// other code (no valid answer -1, a failed hash -10) changes nothing. The pending callback gets
// the code, the answer and the reward (none unless OK); a new claim replaces it. A long-lived
// controller of the registry; it takes its collaborators when it starts.
class DailyRewardController : public engine::Component {
 public:
  using ClaimCallback =
      std::function<void(ReturnCodes, const ClaimDailyRewardResponseDTO&, const std::optional<DailyReward>&)>;

  // A claim began (the menu freezes its gold bar) / ended; a claim without a reward passes null.
  engine::Event<> OnDailyRewardClaimStart;
  engine::Event<const DailyReward*> OnDailyRewardClaimSuccess;
  engine::Event<> OnDailyRewardPopupOpen;
  engine::Event<> OnDailyRewardPopupClose;

  void Start() override;

  // Network, not the first session, the configuration's group above 0, level above 10, and the
  // last claim on an earlier UTC day (or never); tested in that order.
  bool ShouldShowDailyRewardPopupAutomatic();
  void ShowDailyRewardPopupAutomatic();
  void ShowDailyRewardPopup();
  // Sends the claim; `callback` runs once with its outcome.
  void ClaimDailyReward(ClaimCallback callback);
  // The claim's answer handler (public so a settled answer can be fed in).
  void OnClaimDailyRewardRequestFinished(const ClaimDailyRewardResponseDTO& response);
  void InitializeVariables();

 private:
  void TakeCollaborators();
  void SupportLog(const std::string& message) const;

  engine::Ref<UserController> _userController;
  engine::Ref<ConfigController> _configController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<AudioController> _audioController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SessionDataController> _sessionDataController;
  engine::Ref<SupportLogController> _supportLogController;
  ClaimCallback _onClaimDailyReward;
  VexoLogController _logController{VexoLogLevels::Log, "DailyRewardController"};
};

}  // namespace orvane
