#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/GuildTournamentDTO.h"
#include "game/profile/GuildTournamentDataDTO.h"
#include "game/profile/ReturnCodes.h"
#include "game/rewards/GuildTournamentReward.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class TimeController;
class GuildController;
class RewardController;
class NotificationController;
class SupportLogController;

// The team tournament: the teams of a group compete for stars until it ends; each member of a
// ranked team may then claim its gold once. This controller keeps the joined tournament (a
// reference in the profile; joined when both ids are set), its timing on the server clock, the
// finish signal (once per end of a joined tournament), the claim (0 and 218 leave the tournament
// and ask for the next event; every answer writes a support-log line), the reward lookup by rank,
// the two standalone requests and the two popups. A finished tournament stays shown until it is
// claimed or 15 days have passed (expired). A long-lived controller of the registry.
class GuildTournamentController : public engine::Component {
 public:
  static constexpr double kExpiryDays = 15.0;

  using GetGuildTournamentCallback = std::function<void(ReturnCodes, const GuildTournamentDTO*)>;
  using CodeCallback = std::function<void(ReturnCodes)>;

  GuildTournamentController();

  engine::Event<> OnGuildTournamentJoin;
  engine::Event<> OnGuildTournamentLeave;
  engine::Event<> OnGuildTournamentFinish;
  engine::Event<const GuildTournamentReward&> OnGuildTournamentRewardClaim;
  engine::Event<> OnGuildTournamentPopupOpen;
  engine::Event<> OnGuildTournamentPopupClose;
  engine::Event<> OnGuildJoinTournamentJoinButtonClick;
  engine::Event<> OnGuildJoinTournamentPopupOpen;
  engine::Event<> OnGuildJoinTournamentPopupClose;

  void Start() override;

  // ---- Joined state ------------------------------------------------------------------------------
  void JoinGuildTournament(const GuildTournamentDataDTO& data);
  void LeaveGuildTournament();
  bool IsUserJoinedGuildTournament() const;
  // True when not joined, or when the joined tournament ended 15 days or more ago.
  bool IsGuildTournamentExpired() const;
  // The profile's tournament end time lies ahead on the server clock.
  bool IsGuildTournamentAvailable() const;

  // ---- Timing of the joined tournament -----------------------------------------------------------
  std::int32_t GetRemainingTimestampToGuildTournamentFinish() const;
  bool IsGuildTournamentFinished();
  void InitializeVariables();

  // ---- Claim and rewards -------------------------------------------------------------------------
  void ClaimGuildTournamentReward(CodeCallback callback);
  static GuildTournamentReward GetAppropriateGuildTournamentRewardFromGivenGuildTournamentRewards(
      std::int32_t teamRank, const std::map<std::int32_t, GuildTournamentReward>& rewards);
  // The tournament popup's claim callback: raises OnGuildTournamentRewardClaim, then grants the gold.
  void OnGuildStarChestRewardClaimCallback(const GuildTournamentReward& reward);

  // ---- Standalone requests -----------------------------------------------------------------------
  void GetGuildTournament(GetGuildTournamentCallback callback);
  void UpdateGuildTournamentProgress(std::int32_t stars, CodeCallback callback);

  // ---- Popups ------------------------------------------------------------------------------------
  void ShowGuildTournamentPopup();
  void ShowGuildJoinTournamentPopup();

 private:
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<GuildController> _guildController;
  engine::Ref<RewardController> _rewardController;
  engine::Ref<NotificationController> _notificationController;
  engine::Ref<SupportLogController> _supportLogController;
  bool _isGuildTournamentFinishActionInvoked = false;
  VexoLogController _logController;
};

}  // namespace orvane
