/*
 * Creates one controller object for the loader scene and nothing for the empty one; neither
 * builder reads its scene argument.
 */
#include "game/core/StarterSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameLoaderSceneController.h"

namespace orvane {

void BuildGameLoaderScene(const engine::Scene&) {
  engine::GameObject::Create("GameLoaderSceneController")->AddComponent<GameLoaderSceneController>();
}

void BuildEmptyScene(const engine::Scene&) {}

}  // namespace orvane
