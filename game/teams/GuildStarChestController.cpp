/*
 * Runs the team star chest for the player: it works out the time left, exchanges stars and claims
 * with the server, and raises the chest's popups. Start comes first, as it fills the references
 * that the other methods look up. Stars wait in a pending amount on the UserController; the fetch
 * and progress requests send that amount and take it off again when the answer settles it. Popup
 * events come back through callbacks and go out as this controller's own actions, and an opened
 * reward also goes to the RewardController.
 */
#include "game/teams/GuildStarChestController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/UserController.h"
#include "game/rewards/RewardController.h"
#include "game/teams/GuildController.h"
#include "game/teams/GuildJoinStarChestPopupArgs.h"
#include "game/teams/GuildStarChestPopupArgs.h"
#include "game/teams/GuildStarChestRewardPopupArgs.h"

namespace orvane {
namespace {
// Return codes matched against the server's answers. kNotJoinedGuild is also given to callbacks
// directly, without a request, when the player is in no team.
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kNotJoinedGuild = 73;
constexpr std::int32_t kAlreadyCompletedGuildStarChest = 192;
constexpr std::int32_t kAlreadyClaimedGuildStarChestReward = 196;

// Takes the stars a request carried off the pending amount, so that stars added while it was under
// way stay pending: 7 pending and 5 carried leave 2. A negative `carried` counts as 0, and the
// result stops at 0, as with 3 pending and 5 carried.
std::int32_t Lowered(std::int32_t pending, std::int32_t carried) { return std::max(0, pending - std::max(0, carried)); }
}  // namespace

GuildStarChestController::GuildStarChestController() : _logController(VexoLogLevels::Log, "GuildStarChestController") {}

void GuildStarChestController::Start() {
  // Without a registry the references are left as they were, and the methods below rely on their
  // own null checks.
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController;
    _popupController = registry->PopupController;
    _networkController = registry->NetworkController;
    _timeController = registry->TimeController;
    _guildController = registry->GuildController;
    _rewardController = registry->RewardController;
    _notificationController = registry->NotificationController;
  }
  InitializeVariables();
}

// The end timestamp less the server time, never below 0: an end of 100 at time 70 gives 30, at
// time 120 it gives 0. A missing user or time controller also gives 0, which
// IsGuildStarChestAvailable reports as not available.
std::int32_t GuildStarChestController::GetRemainingTimestampToGuildStarChestFinish() const {
  const UserController* user = _userController.Get();
  const TimeController* time = _timeController.Get();
  if (user == nullptr || time == nullptr) return 0;
  return std::max(0, user->GetGuildStarChestEndTimestamp() - time->GetServerUTCTimestamp());
}

bool GuildStarChestController::IsGuildStarChestAvailable() const {
  return GetRemainingTimestampToGuildStarChestFinish() > 0;
}

// A query with a side effect: the first call that finds no time left runs OnGuildStarChestFinish,
// and later calls just return true. A call that sees time left rearms the flag, so the next chest
// announces its own finish. A missing user or time controller counts as finished too, because the
// remaining time is then 0.
bool GuildStarChestController::IsGuildStarChestFinished() {
  if (GetRemainingTimestampToGuildStarChestFinish() > 0) {
    _isGuildStarChestFinishActionInvoked = false;
    return false;
  }
  if (_isGuildStarChestFinishActionInvoked) return true;
  // Set before the action runs, so a handler that calls this method again gets true and does not
  // start the action a second time.
  _isGuildStarChestFinishActionInvoked = true;
  VexoActionExtension::SafeInvoke(OnGuildStarChestFinish);
  return true;
}

void GuildStarChestController::InitializeVariables() { _isGuildStarChestFinishActionInvoked = false; }

// Asks the server for the chest reward and passes the code on to `callback`, with the claimed
// chest id and the reward on success and two null pointers otherwise. The pointers lead into the
// answer itself, so a callback must copy whatever it wants to keep. Without a NetworkController
// nothing is sent and `callback` does not run.
void GuildStarChestController::ClaimGuildStarChestReward(ClaimCallback callback) {
  const GuildController* guild = _guildController.Get();
  if (guild == nullptr || !guild->IsUserJoinedGuild()) {
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(kNotJoinedGuild),
                                    static_cast<const std::string*>(nullptr),
                                    static_cast<const GuildStarChestRewardDTO*>(nullptr));
    return;
  }
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  // The lambda captures a Ref and tests it when the answer arrives; if it yields null, the answer
  // is dropped and `callback` is not run.
  network->ClaimGuildStarChestRewardRequest([self = engine::Ref<GuildStarChestController>(this),
                                             callback =
                                                 std::move(callback)](const ClaimGuildStarChestResponseDTO& answer) {
    GuildStarChestController* chest = self.Get();
    if (chest == nullptr) return;
    const std::int32_t code = answer.serverReturnCode;
    chest->_logController.Log(VexoLogLevels::Warning,
                              "OnClaimGuildStarChestRewardComplete Code -> " + std::to_string(code));
    // An already claimed reward takes the same path as a fresh claim, so the local claim record
    // follows the server's; `callback` still receives the real code and can tell the two apart.
    if (code == kOk || code == kAlreadyClaimedGuildStarChestReward) {
      if (UserController* user = chest->_userController.Get()) {
        // Clears the whole pending amount, where the fetch and progress answers subtract only what
        // they sent.
        user->SetGuildChestStarAmountDelta(0);
        if (TimeController* time = chest->_timeController.Get()) time->SetServerTimestamp(answer.serverTimestamp);
        user->SetLastClaimedGuildStarChestId(answer.lastClaimedGuildStarChestId);
      }
      // The reward pointer is null when the answer holds no reward, so a callback must test it
      // even on these two codes.
      VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code), &answer.lastClaimedGuildStarChestId,
                                      answer.guildStarChestReward ? &*answer.guildStarChestReward : nullptr);
      return;
    }
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code), static_cast<const std::string*>(nullptr),
                                    static_cast<const GuildStarChestRewardDTO*>(nullptr));
  });
}

// Fetches the chest and delivers the pending stars in the same request. `callback` gets a pointer
// into the answer for an accepted code and null for any other.
void GuildStarChestController::GetGuildStarChest(GetGuildStarChestCallback callback) {
  NetworkController* network = _networkController.Get();
  const UserController* user = _userController.Get();
  if (network == nullptr || user == nullptr) return;
  // Kept for the answer, which must subtract this figure and not the pending amount of that later
  // moment, as it may have grown.
  const std::int32_t sent = user->GetGuildChestStarAmountDelta();
  network->GetGuildStarChestRequest(sent, [self = engine::Ref<GuildStarChestController>(this), sent,
                                           callback = std::move(callback)](const GetGuildStarChestResponseDTO& answer) {
    GuildStarChestController* chest = self.Get();
    if (chest == nullptr) return;
    const std::int32_t code = answer.serverReturnCode;
    chest->_logController.Log(VexoLogLevels::Warning, "OnGetGuildStarChestComplete Code -> " + std::to_string(code));
    UserController* user = chest->_userController.Get();
    TimeController* time = chest->_timeController.Get();
    // A completed chest still comes with its data, so it counts as accepted.
    const bool accepted = code == kOk || code == kAlreadyCompletedGuildStarChest;
    // For a player in no team the sent stars are taken off as well, and the end time comes from a
    // separate field of the answer. Any other code leaves the stars pending and the times
    // unchanged.
    if ((accepted || code == kNotJoinedGuild) && user != nullptr) {
      user->SetGuildChestStarAmountDelta(Lowered(user->GetGuildChestStarAmountDelta(), sent));
      // Stored together with the end timestamp, because the remaining time is the difference
      // between the two.
      if (time != nullptr) time->SetServerTimestamp(answer.serverTimestamp);
      user->SetGuildStarChestEndTimestamp(accepted ? answer.guildStarChest.starChestData.endTimestamp
                                                   : answer.guildStarChestEndTimestamp);
    }
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code),
                                    accepted ? &answer.guildStarChest : nullptr);
  });
}

// Adds `stars` to the pending amount and sends the total, so stars left over from an unsuccessful
// request go along: 4 pending and 3 new send 7. Only kOk takes them off again; after any other
// code they wait for the next fetch or progress request.
void GuildStarChestController::UpdateGuildStarChestProgress(std::int32_t stars, CodeCallback callback) {
  const GuildController* guild = _guildController.Get();
  UserController* user = _userController.Get();
  // Leaves before the stars are added, so nothing becomes pending for a player who is in no team.
  if (guild == nullptr || user == nullptr || !guild->IsUserJoinedGuild()) {
    VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(kNotJoinedGuild));
    return;
  }
  NetworkController* network = _networkController.Get();
  if (network == nullptr) return;
  user->AddGuildChestStarAmountDelta(stars);
  const std::int32_t sent = user->GetGuildChestStarAmountDelta();
  network->UpdateGuildStarChestProgressRequest(
      sent, [self = engine::Ref<GuildStarChestController>(this), sent,
             callback = std::move(callback)](const UpdateGuildStarChestResponseDTO& answer) {
        GuildStarChestController* chest = self.Get();
        if (chest == nullptr) return;
        const std::int32_t code = answer.serverReturnCode;
        chest->_logController.Log(VexoLogLevels::Warning,
                                  "OnUpdateGuildStarChestProgressComplete Code -> " + std::to_string(code));
        if (code == kOk) {
          if (UserController* u = chest->_userController.Get()) {
            u->SetGuildChestStarAmountDelta(Lowered(u->GetGuildChestStarAmountDelta(), sent));
          }
          if (TimeController* time = chest->_timeController.Get()) time->SetServerTimestamp(answer.serverTimestamp);
        }
        VexoActionExtension::SafeInvoke(callback, static_cast<ReturnCodes>(code));
      });
}

// ---- Popups ------------------------------------------------------------------------------------

void GuildStarChestController::ShowGuildStarChestPopup() {
  // The callbacks go in the order claim, open, close. Each tests its Ref before use, because the
  // popup runs them later, when the controller may no longer be there.
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<GuildStarChestController> self(this);
  popups->ShowGuildStarChestPopup(std::make_shared<GuildStarChestPopupArgs>(
      [self](const GuildStarChestReward& reward) {
        if (auto* c = self.Get()) c->OnGuildStarChestRewardClaimCallback(reward);
      },
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildStarChestPopupOpen);
      },
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildStarChestPopupClose);
      }));
}

// The reward popup is requested first, so handlers of OnGuildStarChestRewardClaim run after that
// request.
void GuildStarChestController::OnGuildStarChestRewardClaimCallback(const GuildStarChestReward& reward) {
  ShowGuildStarChestRewardPopup(reward);
  VexoActionExtension::SafeInvoke(OnGuildStarChestRewardClaim, reward);
}

// The reward travels in the popup's arguments, and the popup hands one back when the chest is
// opened; that one goes on to OnGuildStarChestRewardChestOpenCallback.
void GuildStarChestController::ShowGuildStarChestRewardPopup(const GuildStarChestReward& reward) {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<GuildStarChestController> self(this);
  popups->ShowGuildStarChestRewardPopup(std::make_shared<GuildStarChestRewardPopupArgs>(
      reward,
      [self](const GuildStarChestReward& opened) {
        if (auto* c = self.Get()) c->OnGuildStarChestRewardChestOpenCallback(opened);
      },
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildStarChestRewardPopupOpen);
      },
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildStarChestRewardPopupClose);
      }));
}

// Handlers of the open action run before the RewardController gets the reward. Its
// ClaimGuildStarChestReward is a different method from the one above, which sends the claim to the
// server.
void GuildStarChestController::OnGuildStarChestRewardChestOpenCallback(const GuildStarChestReward& reward) {
  VexoActionExtension::SafeInvoke(OnGuildStarChestRewardChestOpen, reward);
  if (RewardController* rewards = _rewardController.Get()) rewards->ClaimGuildStarChestReward(reward);
}

// The join button only raises OnGuildJoinStarChestJoinButtonClick; nothing here joins a team, so
// that is left to the action's handler.
void GuildStarChestController::ShowGuildJoinStarChestPopup() {
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<GuildStarChestController> self(this);
  popups->ShowGuildJoinStarChestPopup(std::make_shared<GuildJoinStarChestPopupArgs>(
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildJoinStarChestJoinButtonClick);
      },
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildJoinStarChestPopupOpen);
      },
      [self] {
        if (auto* c = self.Get()) VexoActionExtension::SafeInvoke(c->OnGuildJoinStarChestPopupClose);
      }));
}

}  // namespace orvane
