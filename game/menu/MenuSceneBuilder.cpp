#include "game/menu/MenuSceneBuilder.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace orvane {

void BuildMenuScene(const engine::Scene&) {
  engine::GameObject* camera = engine::GameObject::Create("MenuCamera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
}

}  // namespace orvane
