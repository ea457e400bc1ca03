#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/GuildDataDTO.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/WaitingHelpDTO.h"
#include "game/teams/GuildEventTypes.h"

namespace orvane {

class UserController;
class PopupController;
class TimeController;
class SyncController;
class NetworkController;
class GuildStarChestController;
class GuildTournamentController;

// The one place where the client talks to the backend about teams and keeps the player's team
// state in the profile (the controller itself holds no team data between calls). A long-lived
// controller of the registry; team screens, the menu, the lives page, the level course and the
// debug options call it.
//
// Requests: each operation sends one request and hands its answer to the callback given with
// that call, exactly once (an absent callback is fine). The answer is handled in this order: one
// log line with the code ("GuildController"), the state change the code calls for, the callback
// (the payload only on success, else none: a null pointer, valid during the call only), then the
// events. A missing answer (-1) or one that failed its hash test (-10) is a non-zero code: nothing
// is stored. Two calls of one operation each hear their own answer.
//
// Stars of finished levels: UpdateEventsProgress adds them to the three pending deltas (solo
// tournament, team star chest, team tournament) at once and reports the sums. At most one report
// is in flight; one asked for meanwhile goes out, with every star pending then, when the answer is
// in. An accepted delta is lowered by what its request carried, never below 0, so stars added
// while a report travels are neither lost nor counted twice. Active-event answers lower the two
// team deltas the same way; claims and the join and leave steps set the chest delta to 0.
//
// Help (device clock): a request opens the player's help for 240 minutes (or the backend's
// remaining seconds on 7) and is not sent at all while that timer runs; send-help answers arrive
// through NetworkController::OnSendGuildHelp. A send answer that never arrived keeps the stored
// send count.
//
// Life cycle: Start takes the collaborators and subscribes to the sync's cheat verdict (which
// leaves the team) and to the send-help answers; OnDestroy drops both.
class GuildController : public engine::Component {
 public:
  using CodeCallback = std::function<void(ReturnCodes)>;
  using GuildsCallback = std::function<void(ReturnCodes, const std::vector<GuildInfoDTO>*)>;
  using GuildInfoCallback = std::function<void(ReturnCodes, const GuildInfoDTO*)>;
  using CheckAppliedGuildsCallback = std::function<void(ReturnCodes, const CheckAppliedGuildsResponseDTO*)>;
  using ApplyGuildCallback = std::function<void(ReturnCodes, const ApplyGuildResponseDTO*)>;
  using AcceptApplyGuildCallback = std::function<void(ReturnCodes, const AcceptApplyGuildResponseDTO*)>;
  using RejectApplyGuildCallback = std::function<void(ReturnCodes, const RejectApplyGuildResponseDTO*)>;
  using ActiveGuildEventCallback = std::function<void(ReturnCodes, const GetActiveGuildEventResponseDTO*)>;
  using UpdateEventsProgressCallback = CodeCallback;

  GuildController();

  engine::Event<> OnGuildJoin;
  engine::Event<> OnGuildLeave;
  engine::Event<> OnGuildUpdate;
  engine::Event<> OnGuildRequestHelp;
  engine::Event<ReturnCodes, const std::string&, const WaitingHelpDTO*> OnGuildHelpSend;
  engine::Event<GuildEventTypes> OnGuildActiveEventReceived;

  void Start() override;
  void OnDestroy() override;

  // ---- Queries ---------------------------------------------------------------------------------
  bool IsGuildUnlocked() const;
  bool IsUserJoinedGuild() const;

  // ---- Team requests ---------------------------------------------------------------------------
  void GetSuggestedGuilds(GuildsCallback callback);
  void SearchGuilds(const std::string& pattern, GuildsCallback callback);
  void CreateGuild(const std::string& name, const std::string& description, std::int32_t minLevelRequirement,
                   std::int32_t badgeId, std::int32_t status, GuildInfoCallback callback);
  void JoinGuild(const std::string& guildId, GuildInfoCallback callback);
  // On 0 the callback gets the teams the player may join next.
  void LeaveGuild(const std::string& guildId, GuildsCallback callback);
  void UpdateGuild(const std::string& guildId, const std::string& description, std::int32_t minLevelRequirement,
                   std::int32_t status, CodeCallback callback);
  void GetGuild(const std::string& guildId, GuildInfoCallback callback);
  void PromoteGuildMember(const std::string& userId, const std::string& guildId, CodeCallback callback);
  void DemoteGuildMember(const std::string& userId, const std::string& guildId, CodeCallback callback);
  void KickGuildMember(const std::string& userId, const std::string& guildId, CodeCallback callback);
  // 0 stores the still pending applications; 72 (accepted) runs the join steps, callback without a
  // record.
  void CheckAppliedGuilds(const std::vector<std::string>& guildIds, CheckAppliedGuildsCallback callback);
  // 0 and 75 (already applied) record the team among the applications.
  void ApplyGuild(const std::string& guildId, ApplyGuildCallback callback);
  void AcceptApplyGuild(const std::string& applyUserId, const std::string& guildId, AcceptApplyGuildCallback callback);
  void RejectApplyGuild(const std::string& applyUserId, const std::string& guildId, RejectApplyGuildCallback callback);

  // ---- State changes (the team screens run the leave steps too) ----------------------------------
  // The join steps: 100 gold on the first join ever, the joined mark, applications emptied, the
  // team stored, the chest delta 0, the active event asked for, OnGuildJoin.
  void OnJoinGuild(GuildDataDTO guildData);
  // The same without the gold and without the joined mark.
  void OnCreateGuild(GuildDataDTO guildData);
  // The help request closed, the team and the tournament references emptied, the chest delta 0,
  // OnGuildLeave.
  void OnLeaveGuild();
  void OnUpdateGuild();

  // ---- Help ------------------------------------------------------------------------------------
  std::int32_t GetRemainingTimestampToNextRequestGuildHelp() const;
  bool IsRequestGuildHelpAvailable() const;
  // Does nothing at all (no request, no callback) while the request timer runs.
  void RequestGuildHelp(CodeCallback callback);
  std::int32_t GetRemainingTimestampToNextGuildResetSendHelp() const;
  // The answer arrives through NetworkController::OnSendGuildHelp (OnSendGuildHelp below).
  void SendGuildHelp(const std::string& requestUserId, std::int32_t remainingHelpCount);
  void OnSendGuildHelp(const SendGuildHelpResponseDTO& answer);

  // ---- Team events -------------------------------------------------------------------------------
  void GetActiveGuildEvent(ActiveGuildEventCallback callback);
  // Tournament joined and not expired, or its end ahead; else the chest's end ahead; else None.
  GuildEventTypes GetCurrentGuildEventType() const;
  // Asks for the active event when teams are unlocked, a session token is held and no event is known.
  void RequestActiveGuildEventIfNecessary();
  // Adds the level's stars to the three deltas and reports them (see the class comment).
  void UpdateEventsProgress(std::int32_t starAmountDelta, UpdateEventsProgressCallback onUpdateEventsProgress);
  bool IsEventsProgressReportInFlight() const { return _eventsReportInFlight; }

  // The team deltas an active-event request carried.
  struct TeamDeltas {
    std::int32_t chest = 0;
    std::int32_t tournament = 0;
  };
  // The answer of GetActiveGuildEvent, handled in its steps: the log line, the profile (deltas
  // lowered by `sent`, server clock, end times, the joined tournament), the callback, the event.
  void OnGetActiveGuildEventRequestFinished(const GetActiveGuildEventResponseDTO& answer, TeamDeltas sent,
                                            const ActiveGuildEventCallback& callback);
  // An active-event request has been sent and its answer is not in yet.
  bool IsActiveGuildEventRequestPending() const { return _activeEventRequestsPending > 0; }

 private:
  void OnCheatDetected();
  void JoinSteps(GuildDataDTO guildData, bool countsAsJoin);
  void SendEventsProgressReport();
  void OnUpdateEventsProgressRequestFinished(const UpdateEventsProgressResponseDTO& answer, std::int32_t sentStars,
                                             TeamDeltas sent, std::vector<UpdateEventsProgressCallback> callbacks);
  // Lowers both team deltas by what the request carried (not below 0) and takes the server clock.
  void ClearTeamDeltas(TeamDeltas sent, std::int32_t serverTimestamp);
  void LogCode(VexoLogLevels level, const char* handler, std::int32_t code) const;
  // The answer handler of one request: logs "<handler> Code -> <code>" at `level`, then runs
  // `handle`, unless this controller is gone by then.
  template <class Answer, class Handler>
  std::function<void(const Answer&)> Answered(VexoLogLevels level, const char* handler, Handler handle);

  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<GuildStarChestController> _guildStarChestController;
  engine::Ref<GuildTournamentController> _guildTournamentController;
  bool _eventsReportInFlight = false;
  bool _eventsReportWanted = false;
  int _activeEventRequestsPending = 0;
  std::vector<UpdateEventsProgressCallback> _waitingEventsProgressCallbacks;
  VexoLogController _logController;
};

}  // namespace orvane
