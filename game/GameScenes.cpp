/*
 * Pairs scene names with builder functions in the engine's SceneManager, so that a later load by
 * name has a builder to call; nothing is built at registration. The last three scenes are
 * registered under literal names, so code that loads them must spell the names exactly as here.
 */
#include "game/GameScenes.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameRegistry.h"
#include "game/core/GameConstants.h"
#include "game/core/StarterSceneBuilder.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/menu/MenuSceneBuilder.h"
#include "game/arcade/ArcadeContent.h"
#include "game/arcade/crowd/CrowdRunnerContent.h"
#include "game/menu/SettingsPrefabs.h"
#include "game/rewards/FlyingChestBuilder.h"

namespace orvane {

void RegisterGameScenes() {
  auto scene = [](std::string_view name, engine::SceneBuilder builder) {
    engine::SceneManager::Register(std::string(name), std::move(builder));
  };
  scene(GameConstants::TOKEN_SCENE_NAME_GAME_LOADER, BuildGameLoaderScene);
  scene(GameConstants::TOKEN_SCENE_NAME_STARTER, BuildStarterScene);
  scene(GameConstants::TOKEN_SCENE_NAME_EMPTY, BuildEmptyScene);
  scene(GameConstants::TOKEN_SCENE_NAME_MENU, BuildMenuScene);
  // BuildFlyingChest takes the GameplayScene that BuildGameplayScene returns, so the gameplay
  // scene has to be built first.
  scene(GameConstants::TOKEN_SCENE_NAME_GAMEPLAY, [](const engine::Scene&) {
    const GameplayScene gameplay = BuildGameplayScene();
    BuildRateUsUI();
    BuildFlyingChest(gameplay);
  });
  scene("BrickBreakerScene", BuildBrickBreakerScene);
  scene("SideScrollerScene", BuildSideScrollerScene);
  scene("CrowdRunnerScene", BuildCrowdRunnerScene);
}

}  // namespace orvane
