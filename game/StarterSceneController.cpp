/*
 * Start-up runs in two stages joined by a callback: Start does the synchronous part, and a
 * coroutine spread over several frames does the rest once the user controller reports that its
 * profile is ready. The controllers are taken from the registry once and kept as members, which
 * both stages read. Each is tested again where it is used, so a missing one skips its own step and
 * the sequence still moves on. The order matters: the profile comes before the sync and the
 * session count, and opening the menu comes last.
 */
#include "game/StarterSceneController.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "game/core/ControllerManager.h"
#include "game/core/GameConstants.h"
#include "game/core/LoadingUI.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SupportLogController.h"
#include "game/core/TimeController.h"
#include "game/monetisation/AdvertisementController.h"
#include "game/profile/NetworkController.h"
#include "game/profile/SyncController.h"
#include "game/profile/UserController.h"

namespace orvane {

void StarterSceneController::Start() {
  ControllerManager* registry = ControllerManager::Instance();
  // Without a registry nothing after this runs: no coroutine starts, so the menu is not opened
  // from here.
  if (registry == nullptr) {
    _logController.Log(VexoLogLevels::Error, "No controller registry; the start-up cannot run");
    return;
  }
  _userController = registry->UserController;
  _syncController = registry->SyncController;
  _networkController = registry->NetworkController;
  _timeController = registry->TimeController;
  _sceneLoadingController = registry->SceneLoadingController;
  _advertisementController = registry->AdvertisementController;
  _supportLogController = registry->SupportLogController;
  _sessionDataController = registry->SessionDataController;

  if (SupportLogController* supportLog = _supportLogController.Get()) {
    supportLog->Log(std::string(80, '-'), typeid(StarterSceneController), SupportLogType::INFO);
  }
  const std::string& version = engine::Application::Version();
  // The timestamp marks the first start of a version, not the latest start. If 1.0.0 was recorded
  // at 1000000000, starting 1.0.0 again at 1000500000 leaves that value, while 1.1.0 at 1001000000
  // replaces both keys.
  if (!engine::Preferences::HasKey(kLastUpdateVersionKey) ||
      engine::Preferences::GetString(kLastUpdateVersionKey) != version) {
    engine::Preferences::SetString(kLastUpdateVersionKey, version);
    int now = _timeController ? _timeController->GetClientUTCTimestamp()
                              : static_cast<int>(engine::Engine::Instance().GetClock().UtcNowSeconds());
    engine::Preferences::SetInt(kLastUpdateTimestampKey, now);
  }
  if (NetworkController* network = _networkController.Get()) network->Init();
  if (UserController* user = _userController.Get()) {
    user->InitUser([this] { OnInitializeUser(); });
  } else {
    // With no user controller there is no callback to wait for, so the second stage starts
    // directly and leaves out the session count.
    OnInitializeUser();
  }
}

void StarterSceneController::OnInitializeUser() { StartCoroutine(PrepareGameInitialization()); }

engine::Routine StarterSceneController::PrepareGameInitialization() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  if (SyncController* sync = _syncController.Get()) sync->Init();
  if (UserController* user = _userController.Get()) {
    user->IncreaseSessionCount();
    // The new count reaches the disk before the support log tells of it.
    user->FlushPendingSave();
    if (SupportLogController* supportLog = _supportLogController.Get()) {
      supportLog->Log("Session count: " + std::to_string(user->GetSessionCount()), typeid(StarterSceneController),
                      SupportLogType::INFO);
    }
  }
  if (LoadingUI* loading = _sceneReferences._loadingUI.Get()) loading->LoadingCompleted();
  if (AdvertisementController* ads = _advertisementController.Get()) ads->InitializeAdvertisement();
  co_await engine::Application::UnloadUnusedAssets();
  // Adds to the two frames above and the unload, so the menu is requested at least 0.25 s after
  // the loading screen was told it is complete.
  co_await engine::WaitForSeconds(kMenuOpenDelaySeconds);
  if (SceneLoadingController* loader = _sceneLoadingController.Get()) {
    // The true asks for the fade; with false the scene would change without one.
    loader->OpenScene(std::string(GameConstants::TOKEN_SCENE_NAME_MENU), true);
  }
}

}  // namespace orvane
