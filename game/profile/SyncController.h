#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/core/VexoLogController.h"
#include "game/profile/ReturnCodes.h"
#include "game/profile/SyncFlagEnum.h"
#include "game/profile/User.h"

namespace orvane {

class UserController;
class NetworkController;
class SupportLogController;
class SessionDataController;
struct UpdateUserDataResponseDTO;
struct SyncOldUserDataForNewUpdateSystemResponseDTO;
struct UpdateUserDataRequestDTO;
struct SyncOldUserDataForNewUpdateSystemRequestDTO;

// The profile upload service. The profile's setters mark what they changed with
// TriggerSyncFlag; the pending flags are the profile's own list (SyncFlagEnumList), so they are
// stored with the profile's next save and survive a restart until an upload is accepted.
//
// Uploads run only while "MenuScene" is open: a cycle tries one every 300 s of scaled time when a
// session token is present, a flag is pending and the device is online, and screens ask for one
// with SyncNow. A profile on the change-carrying upload sends "/app/updateUserData", an older one
// the migration "/app/syncOldUserDataForNewUpdateSystem"; the backend's codes 4 and 3 switch
// between the two, at most once per SyncNow. An accepted upload is merged into the profile and
// clears the flags that were pending when it left; changes made while it was in flight stay for
// the next one. Every other outcome (no token, a missing or unverified answer, any other code) is
// a failure: the flags stay, OnSyncFail is raised and further uploads are locked out for 1 s,
// doubling with each failure in a row (without an upper bound, held below overflow); a success
// resets the lock-out to 1 s. Code 2 also raises OnCheatDetected.
//
// An answer that arrives after the profile was replaced (an account switch, a new profile) is not
// merged: it takes the failure path, and the new profile's changes go up with the next upload.
//
// At most one upload is in flight. A SyncNow during a flight does nothing (the flight's event
// follows); one during a lock-out raises OnSyncFail at once; one outside the menu waits for the
// next load of "MenuScene". A persistent controller of the registry; the start-up calls Init once
// after the profile is loaded.
class SyncController : public engine::Component {
 public:
  SyncController();

  // Takes the collaborators from the registry, resets the upload state, follows scene loads and
  // starts the cycle unless it runs. Called once by the start-up after the profile is loaded.
  void Init();
  // Asks for an upload now.
  void SyncNow();
  // Adds the flag to the pending flags unless it is already there. Works as soon as the profile
  // store is in the registry, so the store's own start-up fixes are marked too.
  void TriggerSyncFlag(SyncFlagEnum flag);
  // True when no flag is pending and no upload (or lock-out after a failed one) is under way.
  bool IsUserFullySynced() const;
  bool IsSyncInProgress() const { return _isSyncInProgress; }
  void SetIsSyncInProgress(bool value) { _isSyncInProgress = value; }
  // Ends the cycle if it runs and forgets it.
  void StopSyncCoroutine();
  // The lock-out that the next failure starts, in seconds of scaled time.
  float WaitTime() const { return _waitTime; }
  // The lock-out after one of `waitTime`: twice as long, held at the largest float so that a long
  // run of failures never overflows it.
  static float NextWaitTime(float waitTime);

  engine::Event<> OnSyncSuccess;
  engine::Event<> OnSyncFail;
  engine::Event<> OnCheatDetected;

  void OnDestroy() override;

 private:
  UserController* Store() const;
  engine::Routine SyncCoroutine();
  // `isSwitch`: called for the other upload kind after the backend's code 3 or 4.
  void BeginSync(bool isSwitch);
  // The checks and log lines both uploads begin with; records what the upload carries. Fails the
  // sync and answers null when there is no token or no backend client.
  UserController* PrepareUpload(const std::string& kind);
  void SendUpdateUserData();
  void SendSyncOldUserData();
  UpdateUserDataRequestDTO BuildUpdateUserData(UserController& user) const;
  SyncOldUserDataForNewUpdateSystemRequestDTO BuildSyncOldUserData(UserController& user) const;
  // The answer's log lines; gives its code.
  ReturnCodes LogUploadAnswer(const std::string& handler, std::int32_t serverReturnCode) const;
  // The failure path; code 2 also raises OnCheatDetected.
  void FailUpload(ReturnCodes code);
  // The profile was replaced (an account switch) while the upload was under way: its answer
  // belongs to the profile that is gone, so it is not merged and the upload fails.
  bool FailIfProfileReplaced(const std::string& handler);
  void OnUpdateUserDataCompleted(const UpdateUserDataResponseDTO& answer);
  void OnSyncOldUserDataForNewUpdateSystemCompleted(const SyncOldUserDataForNewUpdateSystemResponseDTO& answer);
  // Codes 3 and 4: the other upload kind at once, unless this SyncNow has switched already.
  void SwitchUploadKind();
  // Takes the flags the accepted upload carried off the pending list (those marked again while it
  // was in flight stay).
  void ClearSentFlags();
  void SyncUserDataSuccess();
  void SyncUserDataFail();
  void SupportLog(const std::string& message) const;
  bool IsTokenMissing() const;
  bool IsNetworkConnected() const;
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  engine::Ref<UserController> _userController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<SessionDataController> _sessionDataController;
  bool _isSyncInProgress = false;
  bool _isMenuSceneOpen = false;
  bool _shouldSyncImmediateOnReturnMainMenu = false;
  float _waitTime = 1;
  engine::Coroutine _syncCoroutine;
  // The lock-out after a failure is running (a part of _isSyncInProgress).
  bool _isLockedOut = false;
  // This SyncNow has already switched between the change and the migration upload.
  bool _uploadKindSwitched = false;
  // What the upload in flight carried: the flags pending and the profile as it was read, and the
  // flags marked again while it was under way (their new changes still have to go up).
  std::vector<SyncFlagEnum> _sentFlags;
  std::vector<SyncFlagEnum> _flagsMarkedInFlight;
  std::optional<User> _sentUser;
  // The profile record the upload in flight was read from (UserController::ProfileGeneration).
  std::uint64_t _sentGeneration = 0;
  bool _subscribedToScenes = false;
  VexoLogController _logController;
};

}  // namespace orvane
