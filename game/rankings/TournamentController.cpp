/*
 * Links the stored tournament record, the backend's answers and the tournament popup. A request
 * first checks its controllers, sends, and on the answer updates the server clock and the record
 * before it calls back, so the caller finds the new state in place. JoinTournament and
 * LeaveTournament write the record and then raise their events; the popup's callbacks are passed
 * on as events too, so listeners need not know the popup. The references are filled in Start, and
 * until then calls end in their failure or empty results.
 */
#include "game/rankings/TournamentController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/FeatureBackendRecords.h"
#include "game/profile/NetworkController.h"
#include "game/profile/PowerUpTypes.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/UserController.h"
#include "game/rankings/TournamentPopupArgs.h"
#include "game/rewards/RewardController.h"

namespace orvane {
namespace {
// Any other return code is treated as a failure.
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kHintsOfRanks4To10 = 5;

// Takes the carried stars off the pending ones without going below 0: 7 pending and 5 carried
// leave 2, while 2 pending and 5 carried leave 0. A negative carried amount counts as 0 and cannot
// raise the result.
std::int32_t Lowered(std::int32_t pending, std::int32_t carried) { return std::max(0, pending - std::max(0, carried)); }
const char* Bool(bool value) { return value ? "True" : "False"; }
}  // namespace

// Fills the built-in prize table: gold for ranks 1 to 3, hints for ranks 4 to 10. Lower ranks have
// no entry, and the lookup turns that into an empty reward.
TournamentController::TournamentController() : _logController(VexoLogLevels::Error, "TournamentController") {
  _tournamentRewards[1] = TournamentReward(1000, PowerUpDTO());
  _tournamentRewards[2] = TournamentReward(500, PowerUpDTO());
  _tournamentRewards[3] = TournamentReward(250, PowerUpDTO());
  for (std::int32_t rank = 4; rank <= 10; ++rank) {
    _tournamentRewards[rank] = TournamentReward(0, PowerUpDTO{PowerUpTypes::Hint, kHintsOfRanks4To10});
  }
}

// Without a registry the references stay empty, which is why the methods test each one before use.
void TournamentController::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
    _rewardController = registry->RewardController;
    _supportLogController = registry->SupportLogController;
  }
}

// ---- Joined state --------------------------------------------------------------------------------

void TournamentController::JoinTournament(const TournamentDataDTO& data) {
  // The record is written before the event, so a listener that asks for the joined state sees the
  // new one. A repeated get-data answer for a joined player comes through here again, so listeners
  // must cope with the event more than once per tournament.
  if (UserController* user = _userController.Get()) user->SetTournamentData(data);
  VexoActionExtension::SafeInvoke(OnTournamentJoin);
}

void TournamentController::LeaveTournament() {
  // By the time listeners hear of it the old ids and end time are gone from the profile; whoever
  // needs them must read them earlier.
  if (UserController* user = _userController.Get()) user->SetDefaultTournamentData();
  VexoActionExtension::SafeInvoke(OnTournamentLeave);
}

// A stored record alone is not enough, since one with an empty id counts as not joined. Every
// negative answer also writes a warning, including those asked for by IsTournamentFinished.
bool TournamentController::IsUserJoinedTournament() const {
  const UserController* user = _userController.Get();
  if (user != nullptr) {
    const auto& data = user->GetTournamentData();
    if (data.has_value() && !data->tournamentBaseId.empty() && !data->tournamentGroupId.empty()) return true;
  }
  _logController.Log(VexoLogLevels::Warning, "Not Joined Tournament Yet!");
  return false;
}

// With an end of 1000, a clock at 940 gives 60, and clocks at 1000 or 1005 both give 0. As 0 also
// stands for a missing record, callers who need to tell the two apart must check the joined state
// as well.
std::int32_t TournamentController::GetRemainingTimestampToTournamentFinish() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr || !user->GetTournamentData().has_value()) return 0;
  return std::max(0, user->GetTournamentData()->endTimestamp - time->GetServerUTCTimestamp());
}

bool TournamentController::IsTournamentFinished() const {
  // The joined check is needed because the remaining time is 0 without a record too; alone it
  // would report a finished tournament to a player who never joined.
  return IsUserJoinedTournament() && GetRemainingTimestampToTournamentFinish() == 0;
}

bool TournamentController::IsUserAvailableToJoinTournament() const {
  const UserController* user = _userController.Get();
  // Level 11 is the first that qualifies.
  return user != nullptr && user->GetUserLevel() > 10;
}

// ---- Requests ------------------------------------------------------------------------------------

void TournamentController::AcceptStars(std::int32_t sent, std::int32_t serverTimestamp) {
  // The amount sent is the one noted when the request left, not the present delta. If 5 were sent
  // and 2 more earned meanwhile, 7 are pending and 2 stay for the next request.
  if (TimeController* time = _timeController.Get()) time->SetServerTimestamp(serverTimestamp);
  if (UserController* user = _userController.Get()) {
    user->SetStarAmountDelta(Lowered(user->GetStarAmountDelta(), sent));
  }
}

void TournamentController::GetTournamentData(GetTournamentDataCallback callback) {
  NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) {
    // This callback runs before the method returns, unlike one that waits for an answer, so
    // callers must be ready for it during the call.
    VexoActionExtension::SafeInvoke(callback, false, false, nullptr, nullptr);
    return;
  }
  // Copied into the answer's handler, because the delta may have grown by the time the answer
  // arrives.
  const std::int32_t sent = user->GetStarAmountDelta();
  network->GetTournamentDataRequest(sent, [self = engine::Ref<TournamentController>(this), sent,
                                           callback = std::move(callback)](const GetTournamentResponseDTO& answer) {
    TournamentController* tournament = self.Get();
    // An answer that arrives after the controller is gone is dropped, and the callback is not
    // called.
    if (tournament == nullptr) return;
    const std::int32_t code = answer.serverReturnCode;
    tournament->_logController.Log(VexoLogLevels::Log, "OnGetTournamentDataRequestFinished Code -> " +
                                                           std::to_string(code) + " - IsJoined -> " +
                                                           Bool(answer.isJoinedToTournament) + " - IsFinished -> " +
                                                           Bool(answer.isTournamentFinished) + " - Server Time -> " +
                                                           std::to_string(answer.serverTimestamp));
    if (code != kOk) {
      VexoActionExtension::SafeInvoke(callback, false, false, nullptr, nullptr);
      return;
    }
    // The clock is set before the record, so join listeners that ask for the remaining time
    // measure it against the fresh server time.
    tournament->AcceptStars(sent, answer.serverTimestamp);
    bool active = true;
    // For a joined player the answer replaces the stored record and the tournament is reported as
    // active; the finished flag matters only in the other branch.
    if (answer.isJoinedToTournament) {
      tournament->JoinTournament(answer.tournamentData);
    } else {
      // The answer fills the record only if the player has none. A tournament still stored is
      // kept, so its end time can still be read and its prize claimed.
      if (!tournament->IsUserJoinedTournament()) tournament->JoinTournament(answer.tournamentData);
      active = !answer.isTournamentFinished;
    }
    // Both lists live inside the answer, so the pointers hold only during the callback; a receiver
    // that needs them later must copy them.
    VexoActionExtension::SafeInvoke(callback, true, active, &answer.tournament, &answer.tournamentRewards);
  });
}

void TournamentController::UpdateTournamentProgress(std::int32_t starAmountDelta, ResultCallback callback) {
  NetworkController* network = _networkController.Get();
  UserController* user = _userController.Get();
  // This check comes before the stars are added, so a refused call changes neither count.
  if (network == nullptr || user == nullptr || !IsUserJoinedTournament()) {
    VexoActionExtension::SafeInvoke(callback, false);
    return;
  }
  // The stars go into the tournament's own total and into the pending delta. The request carries
  // the whole delta: with 3 left from a failed update and 4 new ones it sends 7. After a failure
  // both counts stay as they are, and the next request carries the stars again.
  user->AddTournamentStarAmount(starAmountDelta);
  user->AddStarAmountDelta(starAmountDelta);
  const std::int32_t sent = user->GetStarAmountDelta();
  network->UpdateTournamentProgressRequest(sent, [self = engine::Ref<TournamentController>(this), sent,
                                                  callback = std::move(callback)](const BaseResponseDTO& answer) {
    TournamentController* tournament = self.Get();
    if (tournament == nullptr) return;
    const std::int32_t code = answer.serverReturnCode;
    tournament->_logController.Log(VexoLogLevels::Log,
                                   "OnUpdateTournamentProgressRequestFinished Code -> " + std::to_string(code));
    if (code == kOk) tournament->AcceptStars(sent, answer.serverTimestamp);
    VexoActionExtension::SafeInvoke(callback, code == kOk);
  });
}

// Only the joined state is checked before sending; whether the claim is accepted is decided by the
// answer's code.
void TournamentController::ClaimTournamentReward(ResultCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr || !IsUserJoinedTournament()) {
    VexoActionExtension::SafeInvoke(callback, false);
    return;
  }
  network->ClaimTournamentRewardRequest(
      [self = engine::Ref<TournamentController>(this), callback = std::move(callback)](const BaseResponseDTO& answer) {
        TournamentController* tournament = self.Get();
        if (tournament == nullptr) return;
        const std::int32_t code = answer.serverReturnCode;
        tournament->_logController.Log(VexoLogLevels::Log,
                                       "OnClaimTournamentRewardRequestFinished Code -> " + std::to_string(code));
        // Logged before the code is examined, so refused claims leave a trace for support as well.
        if (SupportLogController* support = tournament->_supportLogController.Get()) {
          support->Log("Tournament Reward Claim Response. Return Code: " + ToString(static_cast<ReturnCodes>(code)),
                       typeid(TournamentController), SupportLogType::INFO);
        }
        if (code == kOk) {
          // The claim carries no stars, so the pending delta stays for the next tournament.
          if (TimeController* time = tournament->_timeController.Get())
            time->SetServerTimestamp(answer.serverTimestamp);
          // Leaving comes before the callback, which therefore finds the player no longer joined
          // and the record emptied.
          tournament->LeaveTournament();
        }
        VexoActionExtension::SafeInvoke(callback, code == kOk);
      });
}

// ---- Popup and rewards ---------------------------------------------------------------------------

void TournamentController::ShowTournamentPopup() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  // The popup's arguments may outlive this controller, so the callbacks hold a reference that each
  // one checks, not a bare this.
  engine::Ref<TournamentController> self(this);
  popups->ShowTournamentPopup(std::make_shared<TournamentPopupArgs>(
      [self](const TournamentReward& reward) {
        if (auto* t = self.Get()) t->OnTournamentRewardClaimCallback(reward);
      },
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnTournamentPopupOpen);
      },
      [self] {
        if (auto* t = self.Get()) VexoActionExtension::SafeInvoke(t->OnTournamentPopupClose);
      }));
}

void TournamentController::OnTournamentRewardClaimCallback(const TournamentReward& reward) {
  // Listeners hear of the prize before it is granted, which lets the menu bar freeze the gold
  // display while it still shows the old amount. Swapping the two calls would break that.
  VexoActionExtension::SafeInvoke(OnTournamentRewardClaim, reward);
  if (RewardController* rewards = _rewardController.Get()) rewards->ClaimTournamentReward(reward);
}

bool TournamentController::ShouldShowTournamentPopupAutomatic() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  // In the player's first session the popup does not open by itself.
  if (user == nullptr || time == nullptr || user->GetSessionCount() == 1) return false;
  // The day check runs against the last automatic showing, or against 0 if there has been none.
  return time->CheckCurrentDayFutureFromGivenUTCTimestamp(
      engine::Preferences::GetInt(kLastShowTournamentPopupTimeKey, 0));
}

void TournamentController::ShowTournamentPopupAutomatic() {
  if (const TimeController* time = _timeController.Get()) {
    // The time is saved here and not in ShowTournamentPopup, so opening the popup by a tap does
    // not use up the automatic showing. It is the client's clock, not the server's.
    engine::Preferences::SetInt(kLastShowTournamentPopupTimeKey, time->GetClientUTCTimestamp());
  }
  ShowTournamentPopup();
}

TournamentReward TournamentController::GetAppropriateTournamentReward(std::int32_t rank) const {
  // Uses the built-in table; prizes sent by the backend go through ToRewardTable and the static
  // lookup instead.
  return GetAppropriateTournamentRewardFromGivenTournamentRewards(rank, _tournamentRewards);
}

std::map<std::int32_t, TournamentReward> TournamentController::ToRewardTable(
    const std::vector<TournamentRewardDTO>& rewards) {
  std::map<std::int32_t, TournamentReward> table;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    // Positions start at 0 and ranks at 1, so three entries become ranks 1, 2 and 3. An empty list
    // gives an empty table.
    table[static_cast<std::int32_t>(i + 1)] = TournamentReward(rewards[i].goldRewardAmount, rewards[i].powerUpReward);
  }
  return table;
}

TournamentReward TournamentController::GetAppropriateTournamentRewardFromGivenTournamentRewards(
    std::int32_t rank, const std::map<std::int32_t, TournamentReward>& rewards) {
  // A rank without an entry, such as 0 or 11 in the built-in table, gives a default reward and not
  // an error.
  const auto found = rewards.find(rank);
  return found != rewards.end() ? found->second : TournamentReward();
}

}  // namespace orvane
