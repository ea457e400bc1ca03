/*
 * Runs the client side of a team tournament. The joined tournament lives in the profile behind
 * UserController, so the state and timing methods read it there and set its end time against the
 * server clock. Stars wait in the same profile as a pending delta: the fetch and progress requests
 * carry it, and an accepted answer takes off what was sent. Start has to run before the rest,
 * since it fetches the other controllers. The finish signal comes from polling
 * IsGuildTournamentFinished, not from a timer.
 */
#include "game/teams/GuildTournamentController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/RewardController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildJoinStarTournamentPopupArgs.h"
#include "game/teams/GuildTournamentPopupArgs.h"

namespace orvane {
namespace {
// Server codes are compared as plain numbers and cast to ReturnCodes only when they are passed on
// or logged. 73 has two sources: the server may answer it, and this controller gives it itself
// when a request is refused before sending.
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kNotJoinedGuild = 73;
constexpr std::int32_t kAlreadyCompletedGuildTournament = 213;
constexpr std::int32_t kAlreadyClaimedGuildTournamentReward = 218;
constexpr double kSecondsPerDay = 86400.0;

// Takes the stars a request carried off the pending ones, so stars earned while it was under way
// stay pending: 14 pending with 10 carried leaves 4. The outer clamp matters when the pending
// amount has shrunk meanwhile, as 2 with 10 carried gives 0, and a negative carried amount counts
// as 0.
std::int32_t Lowered(std::int32_t pending, std::int32_t carried) { return std::max(0, pending - std::max(0, carried)); }
}  // namespace

GuildTournamentController::GuildTournamentController()
    : _logController(VexoLogLevels::Log, "GuildTournamentController") {}

void GuildTournamentController::Start() {
  // Without a registry the references stay as they were, which is why the methods below test what
  // Get returns before using it.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
    _guildController = registry->GuildController;
    _rewardController = registry->RewardController;
    _notificationController = registry->NotificationController;
    _supportLogController = registry->SupportLogController;
  }
  InitializeVariables();
}

// ---- Joined state --------------------------------------------------------------------------------

void GuildTournamentController::JoinGuildTournament(const GuildTournamentDataDTO& data) {
  // The profile is written before the event is raised, so listeners that ask
  // IsUserJoinedGuildTournament already see the new state. Leaving keeps the same order.
  if (UserController* user = _userController.Get()) user->SetGuildTournamentData(data);
  VexoActionExtension::SafeInvoke(OnGuildTournamentJoin);
}

void GuildTournamentController::LeaveGuildTournament() {
  if (UserController* user = _userController.Get()) user->SetDefaultGuildTournamentData();
  VexoActionExtension::SafeInvoke(OnGuildTournamentLeave);
}

// A true result also guarantees that the user controller exists and that its tournament data holds
// a value. The expiry and timing methods rely on this when they dereference both without another
// test.
bool GuildTournamentController::IsUserJoinedGuildTournament() const {
  const UserController* user = _userController.Get();
  if (user == nullptr) return false;
  const auto& data = user->GetGuildTournamentData();
  return data.has_value() && !data->tournamentBaseId.empty() && !data->tournamentGroupId.empty();
}

bool GuildTournamentController::IsGuildTournamentExpired() const {
  if (!IsUserJoinedGuildTournament()) return true;
  const TimeController* time = _timeController.Get();
  if (time == nullptr) return false;
  // Converting to double before subtracting keeps the fraction of a day and avoids integer
  // overflow. An end 1296000 seconds ago gives exactly 15.0 days and counts as expired; one second
  // less does not. A tournament still running gives a negative number.
  const double days = (static_cast<double>(time->GetServerUTCTimestamp()) -
                       static_cast<double>(_userController->GetGuildTournamentData()->endTimestamp)) /
                      kSecondsPerDay;
  return days >= kExpiryDays;
}

bool GuildTournamentController::IsGuildTournamentAvailable() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr) return false;
  // Uses the end time kept on the profile itself, not the one inside the joined tournament's data,
  // so it can be true for a player who has not joined. At the very second of the end the
  // difference is 0 and the answer is false.
  return std::max(0, user->GetGuildTournamentEndTimestamp() - time->GetServerUTCTimestamp()) > 0;
}

// ---- Timing --------------------------------------------------------------------------------------

std::int32_t GuildTournamentController::GetRemainingTimestampToGuildTournamentFinish() const {
  const TimeController* time = _timeController.Get();
  // 0 stands for not joined and for a missing clock as well as for an ended tournament, so a
  // caller that must tell them apart checks the joined state first, as IsGuildTournamentFinished
  // does.
  if (!IsUserJoinedGuildTournament() || time == nullptr) return 0;
  return std::max(0, _userController->GetGuildTournamentData()->endTimestamp - time->GetServerUTCTimestamp());
}

bool GuildTournamentController::IsGuildTournamentFinished() {
  if (!IsUserJoinedGuildTournament()) return false;
  if (GetRemainingTimestampToGuildTournamentFinish() > 0) {
    // Clearing the latch while time remains arms the signal for this tournament's end, even if an
    // earlier one had already raised it.
    _isGuildTournamentFinishActionInvoked = false;
    return false;
  }
  if (_isGuildTournamentFinishActionInvoked) return true;
  // Set before the event is raised, so a listener that calls this method again gets true without
  // raising the event a second time.
  _isGuildTournamentFinishActionInvoked = true;
  VexoActionExtension::SafeInvoke(OnGuildTournamentFinish);
  return true;
}

void GuildTournamentController::InitializeVariables() { _isGuildTournamentFinishActionInvoked = false; }

// ---- Claim and rewards ---------------------------------------------------------------------------

void GuildTournamentController::ClaimGuildTournamentReward(CodeCallback callback) {
  const GuildController* guild = _guildController.Get();
  if (guild == nullptr || !guild->IsUserJoinedGuild()) {
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(kNotJoinedGuild));
    return;
  }
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  // The answer arrives later, so the lambda holds a Ref and not a bare this; if the controller is
  // gone by then, the answer is dropped and the callback is not called.
  network->ClaimGuildTournamentRewardRequest([self = engine::Ref<GuildTournamentController>(this),
                                              callback =
                                                  std::move(callback)](const ClaimGuildTournamentResponseDTO& answer) {
    GuildTournamentController* tournament = self.Get();
    if (tournament == nullptr) return;
    const std::int32_t code = answer.serverReturnCode;
    tournament->_logController.Log(VexoLogLevels::Warning,
                                   "OnClaimGuildTournamentRewardComplete Code -> " + std::to_string(code));
    if (SupportLogController* support = tournament->_supportLogController.Get()) {
      support->Log("Guild Tournament Reward Claim Response. Return Code: " + ToString(static_cast<ReturnCodes>(code)),
                   typeid(GuildTournamentController), SupportLogType::INFO);
    }
    // An already claimed reward is handled like a fresh claim, so the finished tournament also
    // leaves the profile when the server had counted the claim before. The callback still receives
    // 218 and can tell the two apart.
    if (code == kOk || code == kAlreadyClaimedGuildTournamentReward) {
      // The delta is cleared outright here, not lowered by a sent amount, because this request
      // carries no stars.
      if (UserController* user = tournament->_userController.Get()) user->SetGuildTournamentStarAmountDelta(0);
      if (TimeController* time = tournament->_timeController.Get()) time->SetServerTimestamp(answer.serverTimestamp);
      tournament->LeaveGuildTournament();
      // Asked after leaving, so the guild controller finds a profile that no longer holds the
      // finished tournament.
      if (GuildController* guild = tournament->_guildController.Get()) guild->RequestActiveGuildEventIfNecessary();
    }
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code));
  });
}

GuildTournamentReward GuildTournamentController::GetAppropriateGuildTournamentRewardFromGivenGuildTournamentRewards(
    std::int32_t teamRank, const std::map<std::int32_t, GuildTournamentReward>& rewards) {
  // A lookup with find leaves the const map untouched, and a rank without an entry yields a
  // default-constructed reward instead of an error.
  const auto found = rewards.find(teamRank);
  return found != rewards.end() ? found->second : GuildTournamentReward();
}

void GuildTournamentController::OnGuildStarChestRewardClaimCallback(const GuildTournamentReward& reward) {
  VexoActionExtension::SafeInvoke(OnGuildTournamentRewardClaim, reward);
  if (RewardController* rewards = _rewardController.Get()) rewards->ClaimGuildTournamentReward(reward);
}

// ---- Standalone requests -------------------------------------------------------------------------

void GuildTournamentController::GetGuildTournament(GetGuildTournamentCallback callback) {
  NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) return;
  // Remembered as it was at sending, because the pending amount may grow before the answer comes;
  // only this part is taken off then.
  const std::int32_t sent = user->GetGuildTournamentStarAmountDelta();
  network->GetGuildTournamentRequest(
      sent, [self = engine::Ref<GuildTournamentController>(this), sent,
             callback = std::move(callback)](const GetGuildTournamentResponseDTO& answer) {
        GuildTournamentController* tournament = self.Get();
        if (tournament == nullptr) return;
        const std::int32_t code = answer.serverReturnCode;
        tournament->_logController.Log(VexoLogLevels::Warning,
                                       "OnGetGuildTournamentComplete Code -> " + std::to_string(code));
        UserController* user = tournament->_userController.Get();
        const bool accepted = code == kOk || code == kAlreadyCompletedGuildTournament;
        // 73 also settles the sent stars and the clock, but its end time comes from the answer's
        // own field, since the tournament data is read only for accepted codes. With other codes
        // the profile stays unchanged and the stars remain pending.
        if ((accepted || code == kNotJoinedGuild) && user != nullptr) {
          user->SetGuildTournamentStarAmountDelta(Lowered(user->GetGuildTournamentStarAmountDelta(), sent));
          if (TimeController* time = tournament->_timeController.Get())
            time->SetServerTimestamp(answer.serverTimestamp);
          user->SetGuildTournamentEndTimestamp(accepted ? answer.guildTournamentData.endTimestamp
                                                        : answer.guildTournamentEndTimestamp);
        }
        // The pointer leads into the answer itself, so a callback that wants to keep the
        // tournament must copy it; for codes other than 0 and 213 it is null.
        VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code),
                                        accepted ? &answer.guildTournament : nullptr);
      });
}

void GuildTournamentController::UpdateGuildTournamentProgress(std::int32_t stars, CodeCallback callback) {
  const GuildController* guild = _guildController.Get();
  UserController* user = _userController.Get();
  if (guild == nullptr || user == nullptr || !guild->IsUserJoinedGuild() || !IsUserJoinedGuildTournament()) {
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(kNotJoinedGuild));
    return;
  }
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  // The new stars join the pending ones first and the whole sum is sent: 5 pending and 3 new send
  // 8. If the answer is not 0, all 8 stay pending and go out with the next request. A refusal
  // above returns before this line, so its stars are not added.
  user->AddGuildTournamentStarAmountDelta(stars);
  const std::int32_t sent = user->GetGuildTournamentStarAmountDelta();
  network->UpdateGuildTournamentProgressRequest(
      sent, [self = engine::Ref<GuildTournamentController>(this), sent,
             callback = std::move(callback)](const UpdateGuildTournamentResponseDTO& answer) {
        GuildTournamentController* tournament = self.Get();
        if (tournament == nullptr) return;
        const std::int32_t code = answer.serverReturnCode;
        tournament->_logController.Log(VexoLogLevels::Warning,
                                       "OnUpdateGuildTournamentProgressComplete Code -> " + std::to_string(code));
        if (code == kOk) {
          if (UserController* u = tournament->_userController.Get()) {
            u->SetGuildTournamentStarAmountDelta(Lowered(u->GetGuildTournamentStarAmountDelta(), sent));
          }
          if (TimeController* time = tournament->_timeController.Get())
            time->SetServerTimestamp(answer.serverTimestamp);
        }
        VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code));
      });
}

// ---- Popups --------------------------------------------------------------------------------------

void GuildTournamentController::ShowGuildTournamentPopup() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The popup may outlive this controller, so each action goes through the Ref and does nothing
  // once the controller is gone.
  engine::Ref<GuildTournamentController> self(this);
  popups->ShowGuildTournamentPopup(std::make_shared<GuildTournamentPopupArgs>(
      [self](const GuildTournamentReward& reward) {
        if (auto* t = self.Get()) t->OnGuildStarChestRewardClaimCallback(reward);
      },
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnGuildTournamentPopupOpen);
      },
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnGuildTournamentPopupClose);
      }));
}

void GuildTournamentController::ShowGuildJoinTournamentPopup() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<GuildTournamentController> self(this);
  // The actions are passed in the order join click, open, close; none takes an argument, so a
  // mix-up is easy to overlook.
  popups->ShowGuildJoinStarTournamentPopup(std::make_shared<GuildJoinStarTournamentPopupArgs>(
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnGuildJoinTournamentJoinButtonClick);
      },
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnGuildJoinTournamentPopupOpen);
      },
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnGuildJoinTournamentPopupClose);
      }));
}

}  // namespace orvane
