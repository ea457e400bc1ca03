#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/GuildStarChestDTO.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/GuildStarChestReward.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class TimeController;
class GuildController;
class RewardController;
class NotificationController;

// The team star chest: for a while the members of a team pool the stars of their levels; a
// completed chest may be opened once by each member who earned it. This controller keeps the
// chest's timing on the server clock (the end time comes from the active event answers), the
// finish signal (raised once per end of a chest: the latch is cleared while the chest runs), the
// claim, the two standalone requests and the three popups. A claim without a team answers 73 at
// once and sends nothing; a claim answered 0 or 196 stores the chest id and clears the chest delta.
// Each request's callback gets its own answer, once. A long-lived controller of the registry.
class GuildStarChestController : public engine::Component {
 public:
  using GetGuildStarChestCallback = std::function<void(ReturnCodes, const GuildStarChestDTO*)>;
  using CodeCallback = std::function<void(ReturnCodes)>;
  // The code, the claimed chest's id and the reward; the last two only on 0 and 196 (the reward
  // may then still be absent).
  using ClaimCallback = std::function<void(ReturnCodes, const std::string*, const GuildStarChestRewardDTO*)>;

  GuildStarChestController();

  engine::Event<> OnGuildStarChestFinish;
  engine::Event<const GuildStarChestReward&> OnGuildStarChestRewardClaim;
  engine::Event<> OnGuildStarChestPopupOpen;
  engine::Event<> OnGuildStarChestPopupClose;
  engine::Event<const GuildStarChestReward&> OnGuildStarChestRewardChestOpen;
  engine::Event<> OnGuildStarChestRewardPopupOpen;
  engine::Event<> OnGuildStarChestRewardPopupClose;
  engine::Event<> OnGuildJoinStarChestJoinButtonClick;
  engine::Event<> OnGuildJoinStarChestPopupOpen;
  engine::Event<> OnGuildJoinStarChestPopupClose;

  void Start() override;

  std::int32_t GetRemainingTimestampToGuildStarChestFinish() const;
  bool IsGuildStarChestAvailable() const;
  // False while the chest runs (the latch cleared); once it has ended, true, raising
  // OnGuildStarChestFinish the first time only.
  bool IsGuildStarChestFinished();
  void InitializeVariables();

  void ClaimGuildStarChestReward(ClaimCallback callback);
  void GetGuildStarChest(GetGuildStarChestCallback callback);
  void UpdateGuildStarChestProgress(std::int32_t stars, CodeCallback callback);

  void ShowGuildStarChestPopup();
  void OnGuildStarChestRewardClaimCallback(const GuildStarChestReward& reward);
  void ShowGuildStarChestRewardPopup(const GuildStarChestReward& reward);
  void OnGuildStarChestRewardChestOpenCallback(const GuildStarChestReward& reward);
  void ShowGuildJoinStarChestPopup();

 private:
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<NotificationController> _notificationController;
  bool _isGuildStarChestFinishActionInvoked = false;
  VexoLogController _logController;
};

}  // namespace orvane
