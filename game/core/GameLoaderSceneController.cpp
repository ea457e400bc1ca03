#include "game/core/GameLoaderSceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameConstants.h"

namespace orvane {

void GameLoaderSceneController::Awake() {
  engine::Debug::LogWarning("Starter Scene Loading!");
  StartCoroutine(LoadStarterScene());
}

engine::Routine GameLoaderSceneController::LoadStarterScene() {
  co_await engine::NextFrame{};
  // The handler outlives this component (the load replaces its scene), so it is not tied to it.
  engine::Engine& engine = engine::Engine::Instance();
  auto subscription = std::make_shared<engine::Subscription>();
  *subscription = engine.SceneLoaded().Subscribe([subscription](engine::Scene scene, engine::LoadSceneMode) {
    if (scene.name != GameConstants::TOKEN_SCENE_NAME_STARTER) return;
    engine::Engine::Instance().SceneLoaded().Unsubscribe(*subscription);
    engine::Debug::LogWarning("Starter Scene Loaded!");
  });
  engine::SceneManager::LoadScene(std::string(GameConstants::TOKEN_SCENE_NAME_STARTER));
}

}  // namespace orvane
