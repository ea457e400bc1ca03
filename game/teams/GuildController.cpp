/*
 * Sends the team requests to the server and turns their answers into changes of the user's stored
 * data, callbacks and events. Most requests go through Answered, which logs the code and drops the
 * answer if this controller is gone; where a handler changes user data, it does so before it runs
 * the caller's callback. Star counts wait in the user data as deltas until an accepted answer
 * lowers them by what its request carried. Start has to run first, since it takes the controllers
 * from the registry and subscribes to the events for sent help and detected cheating.
 */
#include "game/teams/GuildController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/teams/GuildStarChestController.h"
#include "game/teams/GuildTournamentController.h"

namespace orvane {
namespace {

ReturnCodes CodeOf(std::int32_t code) { return static_cast<ReturnCodes>(code); }
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kAlreadyRequestHelp = 7;
constexpr std::int32_t kAlreadySendHelpLimitMaxed = 8;
constexpr std::int32_t kAlreadyJoinedGuild = 72;
constexpr std::int32_t kNotJoinedGuild = 73;
constexpr std::int32_t kAlreadyAppliedToGuild = 75;
constexpr std::int32_t kAlreadyCompletedGuildStarChest = 192;
constexpr std::int32_t kAlreadyCompletedGuildTournament = 213;
constexpr std::int32_t kInvalidHash = -10;
constexpr std::int32_t kNoAnswer = -1;

// Lowers a pending delta by what an accepted request carried, never below 0.
std::int32_t Lowered(std::int32_t pending, std::int32_t carried) { return std::max(0, pending - std::max(0, carried)); }

}  // namespace

GuildController::GuildController() : _logController(VexoLogLevels::Log, "GuildController") {}

void GuildController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _popupController = registry->PopupController;
  _timeController = registry->TimeController;
  _syncController = registry->SyncController;
  _networkController = registry->NetworkController;
  _guildStarChestController = registry->GuildStarChestController;
  _guildTournamentController = registry->GuildTournamentController;
  if (SyncController* sync = _syncController.Get())
    sync->OnCheatDetected.Subscribe(this, &GuildController::OnCheatDetected);
  if (NetworkController* network = _networkController.Get()) {
    network->OnSendGuildHelp.Subscribe(this, &GuildController::OnSendGuildHelp);
  }
}

// Takes back the two subscriptions of Start with the same object and method pairs, so that neither
// event calls into a destroyed controller.
void GuildController::OnDestroy() {
  if (SyncController* sync = _syncController.Get())
    sync->OnCheatDetected.Unsubscribe(this, &GuildController::OnCheatDetected);
  if (NetworkController* network = _networkController.Get()) {
    network->OnSendGuildHelp.Unsubscribe(this, &GuildController::OnSendGuildHelp);
  }
}

void GuildController::LogCode(VexoLogLevels level, const char* handler, std::int32_t code) const {
  _logController.Log(level, std::string(handler) + " Code -> " + std::to_string(code));
}

// Wraps a handler for the network controller. The lambda holds a Ref and not a raw pointer,
// because the answer can come after this controller is destroyed; then nothing is logged and
// neither the handler nor the caller's callback runs. The handler gets the live controller as its
// first argument, so it needs no capture of its own. The name is kept as a bare pointer, so it has
// to outlive the request, as the string literals passed here do.
template <class Answer, class Handler>
std::function<void(const Answer&)> GuildController::Answered(VexoLogLevels level, const char* handler, Handler handle) {
  return [self = engine::Ref<GuildController>(this), level, handler, handle = std::move(handle)](const Answer& answer) {
    GuildController* guild = self.Get();
    if (guild == nullptr) return;
    guild->LogCode(level, handler, answer.serverReturnCode);
    handle(*guild, answer);
  };
}

// ---- Queries -----------------------------------------------------------------------------------

bool GuildController::IsGuildUnlocked() const {
  const UserController* user = _userController.Get();
  return user != nullptr && user->GetUserLevel() >= GameConstants::TOKEN_GUILD_UNLOCK_LEVEL;
}

bool GuildController::IsUserJoinedGuild() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return false;
  const auto& data = user->GetGuildData();
  // Team data with an empty id counts as no team.
  return data.has_value() && !data->guildId.empty();
}

// ---- Team requests -----------------------------------------------------------------------------

void GuildController::GetSuggestedGuilds(GuildsCallback callback) {
  NetworkController* network = _networkController.Get();
  UserController* user = _userController.Get();
  // Returning here leaves the callback uncalled, so a caller cannot count on hearing back.
  if (network == nullptr || user == nullptr) return;
  network->GetSuggestedGuildsRequest(
      user->GetCountryCode(),
      Answered<GetGuildsResponseDTO>(VexoLogLevels::Warning, "OnGetSuggestedGuildsRequestFinished",
                                     [callback = std::move(callback)](GuildController&, const GetGuildsResponseDTO& a) {
                                       // The list is passed as a pointer into the answer, so a
                                       // callback that wants to keep the teams has to copy them. A
                                       // code other than 0 passes null.
                                       VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                                       a.serverReturnCode == kOk ? &a.guilds : nullptr);
                                     }));
}

void GuildController::SearchGuilds(const std::string& pattern, GuildsCallback callback) {
  NetworkController* network = _networkController.Get();
  UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) return;
  network->SearchAppropriateGuildsRequest(
      user->GetCountryCode(), pattern,
      Answered<GetGuildsResponseDTO>(VexoLogLevels::Warning, "SearchAppropriateGuilds",
                                     [callback = std::move(callback)](GuildController&, const GetGuildsResponseDTO& a) {
                                       VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                                       a.serverReturnCode == kOk ? &a.guilds : nullptr);
                                     }));
}

void GuildController::CreateGuild(const std::string& name, const std::string& description,
                                  std::int32_t minLevelRequirement, std::int32_t badgeId, std::int32_t status,
                                  GuildInfoCallback callback) {
  NetworkController* network = _networkController.Get();
  UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) return;
  network->CreateGuildRequest(
      name, description, user->GetCountryCode(), minLevelRequirement, badgeId, status,
      Answered<GuildInfoDTO>(VexoLogLevels::Warning, "OnCreateGuildRequestFinished",
                             [callback = std::move(callback)](GuildController& self, const GuildInfoDTO& a) {
                               // OnCreateGuild runs before the callback, so the callback already
                               // finds the new team's id in the user data. Just the id is stored;
                               // the rest of the answer reaches the callback.
                               if (a.serverReturnCode == kOk) self.OnCreateGuild(GuildDataDTO{a.guildId});
                               VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                               a.serverReturnCode == kOk ? &a : nullptr);
                             }));
}

void GuildController::JoinGuild(const std::string& guildId, GuildInfoCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->JoinGuildRequest(
      guildId, Answered<GuildInfoDTO>(VexoLogLevels::Warning, "OnJoinGuildRequestFinished",
                                      [callback = std::move(callback)](GuildController& self, const GuildInfoDTO& a) {
                                        // Joining goes through OnJoinGuild, which can also pay the
                                        // first-join gold; a code other than 0 changes nothing
                                        // locally.
                                        if (a.serverReturnCode == kOk) self.OnJoinGuild(GuildDataDTO{a.guildId});
                                        VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                                        a.serverReturnCode == kOk ? &a : nullptr);
                                      }));
}

void GuildController::LeaveGuild(const std::string& guildId, GuildsCallback callback) {
  NetworkController* network = _networkController.Get();
  UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) return;
  network->LeaveGuildRequest(
      guildId, user->GetCountryCode(),
      Answered<GetGuildsResponseDTO>(
          VexoLogLevels::Warning, "OnLeaveGuildRequestFinished",
          [callback = std::move(callback)](GuildController& self, const GetGuildsResponseDTO& a) {
            // The local team data is cleared on code 0 and not when the request is sent, so a
            // refused leave keeps the user in the team.
            if (a.serverReturnCode == kOk) self.OnLeaveGuild();
            VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                            a.serverReturnCode == kOk ? &a.guilds : nullptr);
          }));
}

void GuildController::UpdateGuild(const std::string& guildId, const std::string& description,
                                  std::int32_t minLevelRequirement, std::int32_t status, CodeCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->UpdateGuildRequest(
      guildId, description, minLevelRequirement, status,
      Answered<BaseResponseDTO>(VexoLogLevels::Log, "OnUpdateGuildRequestFinished",
                                [callback = std::move(callback)](GuildController& self, const BaseResponseDTO& a) {
                                  // OnGuildUpdate is raised without data, so a listener that needs
                                  // the new values has to fetch them, for example through
                                  // GetGuild.
                                  if (a.serverReturnCode == kOk) self.OnUpdateGuild();
                                  VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode));
                                }));
}

void GuildController::GetGuild(const std::string& guildId, GuildInfoCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->GetGuildRequest(
      guildId, Answered<GuildInfoDTO>(VexoLogLevels::Warning, "OnGetGuildRequestFinished",
                                      [callback = std::move(callback)](GuildController&, const GuildInfoDTO& a) {
                                        VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                                        a.serverReturnCode == kOk ? &a : nullptr);
                                      }));
}

namespace {
// Builds a handler that passes on the code and nothing else, for answers that leave the
// controller's state and events untouched. It takes the base answer type, so it fits requests
// whose answer holds no further data for the caller.
template <class Callback>
auto CodeOnly(Callback callback) {
  return [callback = std::move(callback)](GuildController&, const BaseResponseDTO& a) {
    VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode));
  };
}
}  // namespace

// Neither this nor the demote and kick requests raise OnGuildUpdate, so a page showing the members
// has to refresh from its callback.
void GuildController::PromoteGuildMember(const std::string& userId, const std::string& guildId, CodeCallback callback) {
  if (NetworkController* network = _networkController.Get()) {
    network->PromoteGuildMemberRequest(
        userId, guildId,
        Answered<BaseResponseDTO>(VexoLogLevels::Log, "OnPromoteGuildMemberRequestFinished",
                                  CodeOnly(std::move(callback))));
  }
}

void GuildController::DemoteGuildMember(const std::string& userId, const std::string& guildId, CodeCallback callback) {
  if (NetworkController* network = _networkController.Get()) {
    network->DemoteGuildMemberRequest(
        userId, guildId,
        Answered<BaseResponseDTO>(VexoLogLevels::Log, "OnDemoteGuildMemberRequestFinished",
                                  CodeOnly(std::move(callback))));
  }
}

void GuildController::KickGuildMember(const std::string& userId, const std::string& guildId, CodeCallback callback) {
  if (NetworkController* network = _networkController.Get()) {
    network->KickGuildMemberRequest(userId, guildId,
                                    Answered<BaseResponseDTO>(VexoLogLevels::Log, "OnKickGuildMemberRequestFinished",
                                                              CodeOnly(std::move(callback))));
  }
}

void GuildController::CheckAppliedGuilds(const std::vector<std::string>& guildIds,
                                         CheckAppliedGuildsCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->CheckAppliedGuildsResultsRequest(
      guildIds, Answered<CheckAppliedGuildsResponseDTO>(
                    VexoLogLevels::Warning, "OnCheckAppliedGuildsRequestFinished",
                    [callback = std::move(callback)](GuildController& self, const CheckAppliedGuildsResponseDTO& a) {
                      // Code 0 hands the server's list to the user controller. Code 72 means the
                      // user is in a team already, so the join steps run as if JoinGuild had
                      // succeeded, with the first-join gold and OnGuildJoin, and the callback gets
                      // the code with a null answer.
                      if (a.serverReturnCode == kOk) {
                        if (UserController* user = self._userController.Get()) user->SetAppliedGuilds(a.appliedGuilds);
                      } else if (a.serverReturnCode == kAlreadyJoinedGuild) {
                        self.OnJoinGuild(GuildDataDTO{a.guildId});
                      }
                      VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                      a.serverReturnCode == kOk ? &a : nullptr);
                    }));
}

void GuildController::ApplyGuild(const std::string& guildId, ApplyGuildCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  // The handler copies guildId because the caller's string may be gone by the time the answer
  // comes.
  network->ApplyGuildRequest(
      guildId, Answered<ApplyGuildResponseDTO>(
                   VexoLogLevels::Warning, "OnApplyGuildRequestFinished",
                   [callback = std::move(callback), guildId](GuildController& self, const ApplyGuildResponseDTO& a) {
                     // For the stored list, having applied before counts the same as applying now,
                     // so the client catches up with the server on 75. The callback still sees 75
                     // with a null answer.
                     if (a.serverReturnCode == kOk || a.serverReturnCode == kAlreadyAppliedToGuild) {
                       // A 75 answer may leave the id out; the team asked for is the one applied to.
                       if (UserController* user = self._userController.Get()) {
                         user->AddGuildToAppliedGuilds(a.guildId.empty() ? guildId : a.guildId);
                       }
                     }
                     VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                                     a.serverReturnCode == kOk ? &a : nullptr);
                   }));
}

// Accepting and rejecting change nothing locally; the callback gets the answer to act on, or null
// with the code if the server refused.
void GuildController::AcceptApplyGuild(const std::string& applyUserId, const std::string& guildId,
                                       AcceptApplyGuildCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->AcceptApplyGuildRequest(
      applyUserId, guildId,
      Answered<AcceptApplyGuildResponseDTO>(
          VexoLogLevels::Warning, "OnAcceptApplyGuildRequestFinished",
          [callback = std::move(callback)](GuildController&, const AcceptApplyGuildResponseDTO& a) {
            VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                            a.serverReturnCode == kOk ? &a : nullptr);
          }));
}

void GuildController::RejectApplyGuild(const std::string& applyUserId, const std::string& guildId,
                                       RejectApplyGuildCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->RejectApplyGuildRequest(
      applyUserId, guildId,
      Answered<RejectApplyGuildResponseDTO>(
          VexoLogLevels::Warning, "OnRejectApplyGuildRequestFinished",
          [callback = std::move(callback)](GuildController&, const RejectApplyGuildResponseDTO& a) {
            VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode),
                                            a.serverReturnCode == kOk ? &a : nullptr);
          }));
}

// ---- State changes -----------------------------------------------------------------------------

void GuildController::JoinSteps(GuildDataDTO guildData, bool countsAsJoin) {
  // Shared end of joining and creating a team. The user data is brought up to date first, then the
  // running event is asked for, and OnGuildJoin is raised last so that listeners read the new
  // team.
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  if (countsAsJoin) {
    // The flag is tested before it is set, so the gold goes to the first join: joining, leaving
    // and joining again finds it true. Creating a team skips both lines, so a first join after
    // that still pays.
    if (!user->GetIsJoinedAnyGuild()) user->AddGold(GameConstants::TOKEN_GUILD_JOIN_FIRST_TIME_GOLD_AMOUNT);
    user->SetIsJoinedAnyGuild(true);
  }
  user->ResetAppliedGuilds();
  user->SetGuildData(std::move(guildData));
  // Stars still waiting for a former team's chest must not count for the new one, and
  // GetActiveGuildEvent sends this delta, so it is zeroed before that call.
  user->SetGuildChestStarAmountDelta(0);
  GetActiveGuildEvent({});
  VexoActionExtension::SafeInvoke(OnGuildJoin);
}

void GuildController::OnJoinGuild(GuildDataDTO guildData) { JoinSteps(std::move(guildData), true); }
void GuildController::OnCreateGuild(GuildDataDTO guildData) { JoinSteps(std::move(guildData), false); }

// Resets the user's team state, then tells the listeners. The joined-any-team flag stays set,
// which is what stops the first-join gold from being paid again.
void GuildController::OnLeaveGuild() {
  if (UserController* user = _userController.Get()) {
    user->SetIsWaitingHelp(false);
    user->SetDefaultGuildData();
    user->SetDefaultGuildTournamentData();
    user->SetGuildChestStarAmountDelta(0);
  }
  VexoActionExtension::SafeInvoke(OnGuildLeave);
}

void GuildController::OnUpdateGuild() { VexoActionExtension::SafeInvoke(OnGuildUpdate); }

void GuildController::OnCheatDetected() {
  // This check also proves that the user controller and its team data are present, which the next
  // line dereferences.
  if (!IsUserJoinedGuild()) return;
  LeaveGuild(_userController->GetGuildData()->guildId, {});
}

// ---- Help --------------------------------------------------------------------------------------

std::int32_t GuildController::GetRemainingTimestampToNextRequestGuildHelp() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr) return 0;
  // Clamped at 0 once the moment has passed: a stored 1000 gives 60 at client time 940 and 0 at
  // 1100. Missing controllers also give 0, which IsRequestGuildHelpAvailable reads as available.
  return std::max(0, user->GetGuildHelpNextRequestTimestamp() - time->GetClientUTCTimestamp());
}

bool GuildController::IsRequestGuildHelpAvailable() const { return GetRemainingTimestampToNextRequestGuildHelp() == 0; }

void GuildController::RequestGuildHelp(CodeCallback callback) {
  // While the wait still runs the call ends here, without a request and without running the
  // callback.
  if (GetRemainingTimestampToNextRequestGuildHelp() > 0) return;
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  network->RequestGuildHelpRequest(Answered<RequestGuildHelpResponseDTO>(
      VexoLogLevels::Warning, "OnRequestGuildHelpRequestComplete",
      [callback = std::move(callback)](GuildController& self, const RequestGuildHelpResponseDTO& a) {
        UserController* user = self._userController.Get();
        TimeController* time = self._timeController.Get();
        if (user != nullptr && time != nullptr) {
          if (a.serverReturnCode == kOk) {
            user->SetIsWaitingHelp(true);
            user->SetGuildHelpNextRequestTimestamp(
                time->AddMinutesToCurrentTimestamp(GameConstants::TOKEN_GUILD_HELP_REQUEST_INTERVAL_MINUTES));
          } else if (a.serverReturnCode == kAlreadyRequestHelp) {
            user->SetIsWaitingHelp(true);
            // Code 7 carries the time left and not a moment, so it is added to the client clock
            // that the countdown subtracts again: 300 left at client time 1000 is stored as 1300.
            user->SetGuildHelpNextRequestTimestamp(time->GetClientUTCTimestamp() +
                                                   a.guildHelpRemainingRequestTimestamp);
          }
        }
        VexoActionExtension::SafeInvoke(callback, CodeOf(a.serverReturnCode));
        // Raised for failures too and without the code, so listeners have to read the waiting
        // state from the user data again.
        VexoActionExtension::SafeInvoke(self.OnGuildRequestHelp);
      }));
}

std::int32_t GuildController::GetRemainingTimestampToNextGuildResetSendHelp() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr) return 0;
  return std::max(0, user->GetGuildSendHelpNextResetTimestamp() - time->GetClientUTCTimestamp());
}

void GuildController::SendGuildHelp(const std::string& requestUserId, std::int32_t remainingHelpCount) {
  if (NetworkController* network = _networkController.Get()) {
    // The callback is left empty because the answer is handled through the network controller's
    // OnSendGuildHelp event, subscribed in Start; handling it here as well would process it twice.
    network->SendGuildHelpRequest(requestUserId, remainingHelpCount, {});
  }
}

void GuildController::OnSendGuildHelp(const SendGuildHelpResponseDTO& answer) {
  LogCode(VexoLogLevels::Log, "OnSendGuildHelpRequestComplete", answer.serverReturnCode);
  UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user != nullptr) {
    if (answer.serverReturnCode == kAlreadySendHelpLimitMaxed && time != nullptr) {
      user->SetGuildSendHelpNextResetTimestamp(time->GetClientUTCTimestamp() +
                                               answer.guildSendHelpRemainingResetTimestamp);
    }
    // An answer that never arrived, or one that failed its check, says nothing about the count.
    if (answer.serverReturnCode != kNoAnswer && answer.serverReturnCode != kInvalidHash) {
      user->SetGuildSendHelpCount(answer.guildSendHelpCount);
    }
  }
  // OnGuildHelpSend is raised whatever the code, so listeners have to check the help for null. The
  // pointer aims into the answer and should not be kept beyond the event.
  const WaitingHelpDTO* help = answer.serverReturnCode == kOk ? &answer.waitingHelp : nullptr;
  VexoActionExtension::SafeInvoke(OnGuildHelpSend, CodeOf(answer.serverReturnCode), answer.requestUserId, help);
}

// ---- Team events -------------------------------------------------------------------------------

GuildEventTypes GuildController::GetCurrentGuildEventType() const {
  const GuildTournamentController* tournament = _guildTournamentController.Get();
  const GuildStarChestController* chest = _guildStarChestController.Get();
  if (tournament != nullptr) {
    // A joined tournament decides the result alone: once it has expired the answer is None even if
    // a star chest is available, which lets RequestActiveGuildEventIfNecessary ask the server
    // again. Without a joined tournament, an available one goes before the chest.
    if (tournament->IsUserJoinedGuildTournament()) {
      return tournament->IsGuildTournamentExpired() ? GuildEventTypes::None : GuildEventTypes::GuildTournament;
    }
    if (tournament->IsGuildTournamentAvailable()) return GuildEventTypes::GuildTournament;
  }
  if (chest != nullptr && chest->IsGuildStarChestAvailable()) return GuildEventTypes::GuildStarChest;
  return GuildEventTypes::None;
}

void GuildController::RequestActiveGuildEventIfNecessary() {
  const UserController* user = _userController.Get();
  if (user == nullptr || !IsGuildUnlocked() || user->Token.empty()) return;
  if (GetCurrentGuildEventType() != GuildEventTypes::None) return;
  GetActiveGuildEvent({});
}

void GuildController::GetActiveGuildEvent(ActiveGuildEventCallback callback) {
  NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) return;
  // The deltas are fixed at sending time, because stars can be won while the request is under way
  // and have to stay pending: with 12 sent and 5 more won, the answer lowers 17 to 5.
  const TeamDeltas sent{user->GetGuildChestStarAmountDelta(), user->GetGuildTournamentStarAmountDelta()};
  // Counted before the call, so that an answer delivered within it cannot take the count below 0.
  ++_activeEventRequestsPending;
  network->GetActiveGuildEventRequest(sent.chest, sent.tournament,
                                      [self = engine::Ref<GuildController>(this), sent,
                                       callback = std::move(callback)](const GetActiveGuildEventResponseDTO& answer) {
                                        if (GuildController* guild = self.Get())
                                          guild->OnGetActiveGuildEventRequestFinished(answer, sent, callback);
                                      });
}

void GuildController::ClearTeamDeltas(TeamDeltas sent, std::int32_t serverTimestamp) {
  if (UserController* user = _userController.Get()) {
    user->SetGuildChestStarAmountDelta(Lowered(user->GetGuildChestStarAmountDelta(), sent.chest));
    user->SetGuildTournamentStarAmountDelta(Lowered(user->GetGuildTournamentStarAmountDelta(), sent.tournament));
  }
  // The callers store the event's end timestamp right after this, so the server time is already
  // set by then.
  if (TimeController* time = _timeController.Get()) time->SetServerTimestamp(serverTimestamp);
}

// Applies an answer in the order user data, callback, event. The code and the event type together
// choose which end timestamp to store and whether to enter the tournament locally.
void GuildController::OnGetActiveGuildEventRequestFinished(const GetActiveGuildEventResponseDTO& answer,
                                                           TeamDeltas sent, const ActiveGuildEventCallback& callback) {
  --_activeEventRequestsPending;
  const std::int32_t code = answer.serverReturnCode;
  LogCode(VexoLogLevels::Warning, "OnGetActiveGuildEventRequestFinished", code);
  UserController* user = _userController.Get();
  GuildTournamentController* tournament = _guildTournamentController.Get();
  const GuildEventTypes type = answer.activeGuildEventType;
  // These four codes bring event data that is passed on. With another code the deltas stay as they
  // are, to be sent with a later request, and the callback gets null.
  const bool handled = code == kOk || code == kNotJoinedGuild || code == kAlreadyCompletedGuildStarChest ||
                       code == kAlreadyCompletedGuildTournament;
  if (user != nullptr) {
    const auto& tournamentData = answer.guildTournamentResponse.guildTournamentData;
    const std::int32_t chestEnd = answer.guildStarChestResponse.guildStarChest.starChestData.endTimestamp;
    if (code == kOk) {
      if (type == GuildEventTypes::GuildTournament) {
        ClearTeamDeltas(sent, answer.serverTimestamp);
        user->SetGuildTournamentEndTimestamp(tournamentData.endTimestamp);
        if (tournament != nullptr) tournament->JoinGuildTournament(tournamentData);
      } else if (type == GuildEventTypes::GuildStarChest) {
        ClearTeamDeltas(sent, answer.serverTimestamp);
        user->SetGuildStarChestEndTimestamp(chestEnd);
      }
    } else if (code == kNotJoinedGuild) {
      // Under code 73 the end comes from the answer's own fields and not from the nested event
      // data, and no tournament is joined locally.
      if (type == GuildEventTypes::GuildTournament) {
        ClearTeamDeltas(sent, answer.serverTimestamp);
        user->SetGuildTournamentEndTimestamp(answer.guildTournamentEndTimestamp);
      } else if (type == GuildEventTypes::GuildStarChest) {
        ClearTeamDeltas(sent, answer.serverTimestamp);
        user->SetGuildStarChestEndTimestamp(answer.guildStarChestEndTimestamp);
      }
    } else if (code == kAlreadyCompletedGuildStarChest) {
      ClearTeamDeltas(sent, answer.serverTimestamp);
      user->SetGuildStarChestEndTimestamp(chestEnd);
    } else if (code == kAlreadyCompletedGuildTournament) {
      ClearTeamDeltas(sent, answer.serverTimestamp);
      user->SetGuildTournamentEndTimestamp(tournamentData.endTimestamp);
      // A tournament already joined here is left as it is, whereas code 0 above passes the data on
      // each time.
      if (tournament != nullptr && !tournament->IsUserJoinedGuildTournament()) {
        tournament->JoinGuildTournament(tournamentData);
      }
    }
  }
  // Both run after the user data is stored, so a listener that asks for the current event sees the
  // new state.
  VexoActionExtension::SafeInvoke(callback, CodeOf(code), handled ? &answer : nullptr);
  if (handled) VexoActionExtension::SafeInvoke(OnGuildActiveEventReceived, type);
}

void GuildController::UpdateEventsProgress(std::int32_t starAmountDelta,
                                           UpdateEventsProgressCallback onUpdateEventsProgress) {
  UserController* user = _userController.Get();
  if (user == nullptr) return;
  // The stars go into the pending deltas before anything is sent, so a failed report leaves them
  // there for the next one.
  user->AddTournamentStarAmount(starAmountDelta);
  user->AddStarAmountDelta(starAmountDelta);
  user->AddGuildChestStarAmountDelta(starAmountDelta);
  user->AddGuildTournamentStarAmountDelta(starAmountDelta);
  _waitingEventsProgressCallbacks.push_back(std::move(onUpdateEventsProgress));
  _eventsReportWanted = true;
  // One report is under way at a time; calls made meanwhile add their stars and queue their
  // callbacks. Three calls of 4 stars during a report that is then accepted lead to one more
  // report, which carries 12 and answers the three callbacks.
  if (!_eventsReportInFlight) SendEventsProgressReport();
}

void GuildController::SendEventsProgressReport() {
  NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  // Returning before the flags change keeps the report wanted and the callbacks queued for the
  // next UpdateEventsProgress.
  if (network == nullptr || user == nullptr) return;
  _eventsReportWanted = false;
  _eventsReportInFlight = true;
  const std::int32_t stars = user->GetStarAmountDelta();
  const TeamDeltas sent{user->GetGuildChestStarAmountDelta(), user->GetGuildTournamentStarAmountDelta()};
  // The exchange takes the queued callbacks along with the report and leaves an empty queue, so a
  // callback added later waits for the next report and none runs twice.
  network->UpdateEventsProgressRequest(
      stars, sent.chest, sent.tournament,
      [self = engine::Ref<GuildController>(this), stars, sent,
       callbacks = std::exchange(_waitingEventsProgressCallbacks, {})](const UpdateEventsProgressResponseDTO& answer) {
        if (GuildController* guild = self.Get()) {
          guild->OnUpdateEventsProgressRequestFinished(answer, stars, sent, callbacks);
        }
      });
}

void GuildController::OnUpdateEventsProgressRequestFinished(const UpdateEventsProgressResponseDTO& answer,
                                                            std::int32_t sentStars, TeamDeltas sent,
                                                            std::vector<UpdateEventsProgressCallback> callbacks) {
  // Cleared first, so that a callback which calls UpdateEventsProgress can send its report at
  // once. That send also clears the wanted flag, so the last line does not send another.
  _eventsReportInFlight = false;
  LogCode(VexoLogLevels::Warning, "OnUpdateEventsProgressRequestFinished", answer.serverReturnCode);
  UserController* user = _userController.Get();
  if (answer.serverReturnCode == kOk && user != nullptr) {
    if (TimeController* time = _timeController.Get()) time->SetServerTimestamp(answer.serverTimestamp);
    // Each part has its own code, and a refused part keeps its stars pending: with 10 sent for
    // each and the chest refused, the chest delta stays 10 and the other two fall to 0.
    if (answer.updateTournamentProgressReturnCode == kOk) {
      user->SetStarAmountDelta(Lowered(user->GetStarAmountDelta(), sentStars));
    }
    if (answer.updateGuildStarChestProgressReturnCode == kOk) {
      user->SetGuildChestStarAmountDelta(Lowered(user->GetGuildChestStarAmountDelta(), sent.chest));
    }
    if (answer.updateGuildTournamentProgressReturnCode == kOk) {
      user->SetGuildTournamentStarAmountDelta(Lowered(user->GetGuildTournamentStarAmountDelta(), sent.tournament));
    }
  }
  // The callbacks get the overall code, so a part refused within an accepted answer does not show
  // in it.
  for (const auto& callback : callbacks) VexoActionExtension::SafeInvoke(callback, CodeOf(answer.serverReturnCode));
  // Stars added while the report was under way are sent now, together with those a failed report
  // left pending. A failure without new stars waits for the next UpdateEventsProgress.
  if (_eventsReportWanted) SendEventsProgressReport();
}

}  // namespace orvane
