/*
 * Takes a stored inviter id from its change event to the backend through a chain of waits, and
 * runs the gift claim and the invite popup. A new id goes through OnTokenReceived when the token
 * is missing, then ContinueAfterToken, which sends at once or goes on through OnSyncSuccess; both
 * ways end in SendReferrerUserIdIfExist. Two flags keep one subscription per wait however often
 * the id changes. Start has to run first, because it fills the references that the later steps
 * read.
 */
#include "game/rankings/ReferralController.h"

#include <memory>
#include <utility>

#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SessionDataController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/core/VexoActionExtension.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"
#include "game/rankings/InviteFriendsPopupArgs.h"

namespace orvane {

// Without a registry the references stay empty: the registration then stops quietly and both
// request methods answer InternalServerError. Only the id event is subscribed here; the token and
// sync events are subscribed when a wait begins.
void ReferralController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  _userController = registry->UserController;
  _syncController = registry->SyncController;
  _popupController = registry->PopupController;
  _timeController = registry->TimeController;
  _networkController = registry->NetworkController;
  _supportLogController = registry->SupportLogController;
  _sessionDataController = registry->SessionDataController;
  if (UserController* user = _userController.Get()) {
    user->OnReferrerUserIdChanged.Subscribe(this, &ReferralController::OnReferrerUserIdChanged);
  }
}

// Removes the token and sync handlers without asking the waiting flags, so a wait cut short here
// leaves no handler that points at this object.
void ReferralController::OnDestroy() {
  if (UserController* user = _userController.Get()) {
    user->OnReferrerUserIdChanged.Unsubscribe(this, &ReferralController::OnReferrerUserIdChanged);
    user->OnTokenReceived.Unsubscribe(this, &ReferralController::OnTokenReceived);
  }
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &ReferralController::OnSyncSuccess);
  }
}

void ReferralController::OnReferrerUserIdChanged(const std::string& referrerUserId) {
  // Ends the round trip that an accepted registration starts by emptying the id; without it
  // ContinueAfterToken would run again and could ask for another upload.
  if (referrerUserId.empty()) return;
  const UserController* user = _userController.Get();
  if (user == nullptr) return;
  if (user->Token.empty()) {
    // A further id during the wait adds no second handler. The id itself is not kept here: if "a"
    // and then "b" arrive before the token, one attempt follows and reads "b" from the user
    // controller.
    if (!_isWaitingToken) {
      _isWaitingToken = true;
      _userController->OnTokenReceived.Subscribe(this, &ReferralController::OnTokenReceived);
    }
    return;
  }
  ContinueAfterToken();
}

void ReferralController::OnTokenReceived() {
  // The wait is for one token only. Clearing the flag and the handler first lets a later id wait
  // again, and keeps a later token event from restarting the registration.
  _isWaitingToken = false;
  if (UserController* user = _userController.Get()) {
    user->OnTokenReceived.Unsubscribe(this, &ReferralController::OnTokenReceived);
  }
  ContinueAfterToken();
}

void ReferralController::ContinueAfterToken() {
  SyncController* sync = _syncController.Get();
  if (sync == nullptr) return;
  if (sync->IsUserFullySynced()) {
    SendReferrerUserIdIfExist();
    return;
  }
  // The flag guards only the subscription; SyncNow is asked for on each pass. Subscribing comes
  // first so that a success raised during the SyncNow call would still be heard.
  if (!_isWaitingSync) {
    _isWaitingSync = true;
    sync->OnSyncSuccess.Subscribe(this, &ReferralController::OnSyncSuccess);
  }
  sync->SyncNow();
}

// Leaves the event before sending, so later uploads do not each try to send the inviter again.
void ReferralController::OnSyncSuccess() {
  _isWaitingSync = false;
  if (SyncController* sync = _syncController.Get()) {
    sync->OnSyncSuccess.Unsubscribe(this, &ReferralController::OnSyncSuccess);
  }
  SendReferrerUserIdIfExist();
}

void ReferralController::SendReferrerUserIdIfExist() {
  const UserController* user = _userController.Get();
  const SessionDataController* session = _sessionDataController.Get();
  if (user == nullptr || session == nullptr) return;
  const std::string& adId = session->AdvertisingIdentifier;
  // The token is checked again because this method is public and can be called without going
  // through the waits.
  if (user->GetUserId().empty() || user->Token.empty() || user->GetReferrerUserId().empty() || adId.empty() ||
      adId == kZeroAdvertisingId) {
    _logController.Log("SendReferrerUserIdIfExist: nothing to send");
    return;
  }
  // No callback is passed: the outcome shows in the stored inviter id and in
  // OnReferralFriendAdded.
  AddReferralFriend(user->GetReferrerUserId(), adId, nullptr);
}

void ReferralController::AddReferralFriend(const std::string& referrerUserId, const std::string& userAdId,
                                           AddReferralFriendCallback callback) {
  NetworkController* network = _networkController.Get();
  // On this path the callback runs before the method returns; otherwise it runs from the reply.
  // Callers must be ready for both.
  if (network == nullptr) {
    VexoActionExtension::SafeInvoke(callback, ReturnCodes::InternalServerError);
    return;
  }
  // The reply can arrive after this controller is gone, so the lambda holds a Ref and checks it
  // instead of capturing this.
  engine::Ref<ReferralController> self(this);
  network->AddReferralFriendRequest(referrerUserId, userAdId,
                                    [self, callback = std::move(callback)](const AddReferralFriendResponseDTO& r) {
                                      if (ReferralController* c = self.Get()) {
                                        c->OnAddReferralFriendRequestComplete(r, callback);
                                      }
                                    });
}

// On OK the stored id is emptied first, then the callback runs, then the event is raised, so
// neither listener still finds the old inviter id. A refusal reaches the callback alone.
void ReferralController::OnAddReferralFriendRequestComplete(const AddReferralFriendResponseDTO& response,
                                                            const AddReferralFriendCallback& callback) {
  const auto code = static_cast<ReturnCodes>(response.serverReturnCode);
  _logController.Log(VexoLogLevels::Warning,
                     "OnAddReferralFriendRequestComplete Code -> " + std::to_string(response.serverReturnCode));
  SupportLog("Add Friend Response. Return Code: " + ToString(code));
  if (code != ReturnCodes::OK) {
    VexoActionExtension::SafeInvoke(callback, code);
    return;
  }
  // The empty id raises the change event, which starts nothing.
  if (UserController* user = _userController.Get()) user->SetReferrerUserId("");
  VexoActionExtension::SafeInvoke(callback, ReturnCodes::OK);
  OnReferralFriendAdded.Invoke();
}

void ReferralController::ClaimReferralGifts(const std::string& claimUserId, ClaimReferralGiftsCallback callback) {
  NetworkController* network = _networkController.Get();
  if (network == nullptr) {
    VexoActionExtension::SafeInvoke(callback, ReturnCodes::InternalServerError, nullptr);
    return;
  }
  engine::Ref<ReferralController> self(this);
  // The request takes a list of user ids, so one friend "f1" goes out as a list of one.
  network->ClaimReferralGiftsRequest({claimUserId},
                                     [self, callback = std::move(callback)](const ClaimReferralGiftsResponseDTO& r) {
                                       if (ReferralController* c = self.Get()) {
                                         c->OnClaimReferralGiftsRequestComplete(r, callback);
                                       }
                                     });
}

void ReferralController::OnClaimReferralGiftsRequestComplete(const ClaimReferralGiftsResponseDTO& response,
                                                             const ClaimReferralGiftsCallback& callback) {
  const auto code = static_cast<ReturnCodes>(response.serverReturnCode);
  _logController.Log(VexoLogLevels::Warning,
                     "OnClaimReferralGiftsRequestComplete Code -> " + std::to_string(response.serverReturnCode));
  SupportLog("Claim Friend Gift Response. Return Code: " + ToString(code));
  if (code != ReturnCodes::OK) {
    // A refusal passes no list, so callbacks must check the pointer before reading it.
    VexoActionExtension::SafeInvoke(callback, code, nullptr);
    return;
  }
  if (UserController* user = _userController.Get()) {
    user->SetReferralGifts(response.remainingReferralGifts);
    // The amount is the fixed constant, not a value from the reply: each accepted claim adds 100.
    user->AddGold(kReferralGiftGold);
  }
  SupportLog("Friend Gift Claimed. Gold Reward: " + std::to_string(kReferralGiftGold));
  // The pointer leads into the response, so a callback that wants the list later has to copy it.
  VexoActionExtension::SafeInvoke(callback, ReturnCodes::OK, &response.remainingReferralGifts);
}

void ReferralController::ShowInAppOfferPopupAutomatic() {
  // The time is stored before the popup controller is looked up, so it is stamped even when no
  // popup can be shown.
  if (const TimeController* time = _timeController.Get()) {
    engine::Preferences::SetInt(kLastShowInviteFriendsPopupTimeKey, time->GetClientUTCTimestamp());
  }
  PopupController* popups = _popupController.Get();
  if (popups == nullptr) return;
  engine::Ref<ReferralController> self(this);
  popups->ShowInviteFriendsPopup(std::make_shared<InviteFriendsPopupArgs>(
      [self] {
        if (ReferralController* c = self.Get()) c->OnInviteFriendsButtonClicked();
      },
      [self] {
        if (ReferralController* c = self.Get()) c->OnInviteFriendsPopupOpen();
      },
      [self] {
        if (ReferralController* c = self.Get()) c->OnInviteFriendsPopupClose();
      }));
}

void ReferralController::SupportLog(const std::string& message) {
  if (SupportLogController* log = _supportLogController.Get()) {
    log->Log(message, typeid(ReferralController), SupportLogType::INFO);
  }
}

}  // namespace orvane
