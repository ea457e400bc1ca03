#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ReferralGiftDTO.h"
#include "game/profile/ReturnCodes.h"

namespace orvane {

class UserController;
class SyncController;
class PopupController;
class TimeController;
class NetworkController;
class SupportLogController;
class SessionDataController;
struct AddReferralFriendResponseDTO;
struct ClaimReferralGiftsResponseDTO;

// Referrals: a friend who installs the game through this player's invite link becomes a referred
// friend, and this player collects 100 gold for each.
//
// On the invited player's device it registers the inviter once the inviter's id is stored: on
// UserController::OnReferrerUserIdChanged with a non-empty id it waits for the session token (when
// there is none) and for a full upload, then sends the id when the player's own id, the token, the
// stored inviter id and the advertising id (not empty, not all zeros) are all there. An accepted
// registration empties the stored id and raises OnReferralFriendAdded; a refused one keeps it and
// is not retried until the id changes again. Nothing runs at start-up on its own.
//
// On the inviter's device ClaimReferralGifts claims one friend's gift: on OK the backend's
// remaining list replaces the stored gifts and 100 gold is added before the callback runs; any
// other code changes nothing. Each call's callback gets the answer of its own request, exactly
// once, also when claims overlap.
//
// A long-lived controller of the registry.
class ReferralController : public engine::Component {
 public:
  static constexpr int kReferralGiftGold = 100;
  static constexpr const char* kLastShowInviteFriendsPopupTimeKey = "LastShowInviteFriendsPopupTime";
  static constexpr const char* kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

  using AddReferralFriendCallback = std::function<void(ReturnCodes)>;
  using ClaimReferralGiftsCallback = std::function<void(ReturnCodes, const std::vector<ReferralGiftDTO>*)>;

  // Raised when the backend accepted this player as a referred friend.
  engine::Event<> OnReferralFriendAdded;

  void ClaimReferralGifts(const std::string& claimUserId, ClaimReferralGiftsCallback callback);
  void AddReferralFriend(const std::string& referrerUserId, const std::string& userAdId,
                         AddReferralFriendCallback callback);
  // The guarded registration (see the class comment).
  void SendReferrerUserIdIfExist();

  // The invite popup never opens by itself in this edition.
  bool ShouldShowInviteFriendsPopupAutomatic() const { return false; }
  // Stamps "LastShowInviteFriendsPopupTime" with the client UTC time and queues the invite popup.
  void ShowInAppOfferPopupAutomatic();
  void OnInviteFriendsButtonClicked() {}
  void OnInviteFriendsPopupOpen() {}
  void OnInviteFriendsPopupClose() {}

  void OnAddReferralFriendRequestComplete(const AddReferralFriendResponseDTO& response,
                                          const AddReferralFriendCallback& callback);
  void OnClaimReferralGiftsRequestComplete(const ClaimReferralGiftsResponseDTO& response,
                                           const ClaimReferralGiftsCallback& callback);

  void Start() override;
  void OnDestroy() override;

 private:
  void OnReferrerUserIdChanged(const std::string& referrerUserId);
  void OnTokenReceived();
  void OnSyncSuccess();
  // The last two branches of the registration's first step: send at once when fully synced,
  // else wait for an upload.
  void ContinueAfterToken();
  void SupportLog(const std::string& message);

  engine::Ref<UserController> _userController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<SessionDataController> _sessionDataController;
  bool _isWaitingToken = false;
  bool _isWaitingSync = false;
  VexoLogController _logController{VexoLogLevels::Log, "ReferralController"};
};

}  // namespace orvane
