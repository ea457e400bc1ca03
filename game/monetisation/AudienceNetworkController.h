#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"

namespace orvane {

class UserController;
class PopupController;
class NetworkController;
class SyncController;
class SupportLogController;

// A registry member kept for the audience-network ad service, which this edition does not use:
// its operations have no effect. It takes its collaborators from the registry when it starts.
class AudienceNetworkController : public engine::Component {
 public:
  void Start() override;
  void InitializeVariables() {}
  void InitializeAudienceNetwork() {}
  void SetAdvertiserTrackingStatus(bool /*status*/) {}

 private:
  engine::Ref<UserController> _userController;
  engine::Ref<PopupController> _popupController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<SupportLogController> _supportLogController;
  VexoLogController _logController{VexoLogLevels::Log, "AudienceNetworkController"};
};

}  // namespace orvane
