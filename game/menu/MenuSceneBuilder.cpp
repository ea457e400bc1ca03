#include "game/menu/MenuSceneBuilder.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/menu/MenuSceneController.h"

namespace orvane {

void BuildMenuScene(const engine::Scene&) {
  engine::GameObject* camera = engine::GameObject::Create("MenuCamera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  engine::GameObject::Create("MenuSceneController")->AddComponent<MenuSceneController>();
}

}  // namespace orvane
