#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/VexoLogController.h"

namespace orvane {

class UserController;
class SyncController;
class NetworkController;
class TimeController;
class SceneLoadingController;
class AdvertisementController;
class SupportLogController;
class SessionDataController;
class LoadingUI;

// Runs the start-up of the starter scene: records the version, starts the backend client, loads
// or creates the profile, starts the sync, counts the session, ends the loading screen, starts the
// ads, frees unused assets and opens the menu with the fade.
class StarterSceneController : public engine::Component {
 public:
  // Preference keys.
  static constexpr const char* kLastUpdateVersionKey = "LastUpdateVersion";
  static constexpr const char* kLastUpdateTimestampKey = "LastUpdateTimestamp";
  static constexpr float kMenuOpenDelaySeconds = 0.25f;

  // The scene's loading screen, set by the scene.
  struct SceneReferences {
    engine::Ref<LoadingUI> _loadingUI;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void Start() override;

 private:
  void OnInitializeUser();
  engine::Routine PrepareGameInitialization();

  SceneReferences _sceneReferences;
  engine::Ref<UserController> _userController;
  engine::Ref<SyncController> _syncController;
  engine::Ref<NetworkController> _networkController;
  engine::Ref<TimeController> _timeController;
  engine::Ref<SceneLoadingController> _sceneLoadingController;
  engine::Ref<AdvertisementController> _advertisementController;
  engine::Ref<SupportLogController> _supportLogController;
  engine::Ref<SessionDataController> _sessionDataController;
  VexoLogController _logController{VexoLogLevels::Log, "StarterSceneController"};
};

}  // namespace orvane
