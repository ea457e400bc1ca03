#pragma once
// The registry as tests, benchmarks and fuzz targets use it.
#include "engine/core/GameObject.h"
#include "game/core/ControllerManager.h"

namespace testing_support {

// A registry that claims the instance when it wakes, without the start-up work of the game; the
// caller adds and assigns the controllers it needs.
class TestControllerManager : public orvane::ControllerManager {
 public:
  void Awake() override { TryClaimInstance(this); }
};

// Creates the registry object with a TestControllerManager; components are added by the tests.
inline TestControllerManager* CreateRegistry() {
  engine::GameObject* go = engine::GameObject::Create("ControllerManager");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<TestControllerManager>();
}

}  // namespace testing_support
