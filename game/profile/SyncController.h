#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"
#include "game/profile/SyncFlagEnum.h"

namespace orvane {

class UserController;

// The profile upload service. The profile's setters mark what they changed with
// TriggerSyncFlag; the pending flags are the profile's own list (SyncFlagEnumList), so they are
// stored with the profile's next save and survive a restart until an upload is accepted.
class SyncController : public engine::Component {
 public:
  SyncController();

  // Takes the profile store from the registry and resets the upload state. Called once by the
  // start-up after the profile is loaded.
  void Init();
  // Adds the flag to the pending flags unless it is already there. Works as soon as the profile
  // store is in the registry, so the store's own start-up fixes are marked too.
  void TriggerSyncFlag(SyncFlagEnum flag);
  // True when no flag is pending and no upload (or lock-out after a failed one) is under way.
  bool IsUserFullySynced() const;
  bool IsSyncInProgress() const { return _isSyncInProgress; }
  void SetIsSyncInProgress(bool value) { _isSyncInProgress = value; }

  engine::Event<> OnSyncSuccess;
  engine::Event<> OnSyncFail;
  engine::Event<> OnCheatDetected;

 private:
  UserController* Store() const;

  engine::Ref<UserController> _userController;
  bool _isSyncInProgress = false;
  VexoLogController _logController;
};

}  // namespace orvane
