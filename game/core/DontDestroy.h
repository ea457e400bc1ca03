#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace orvane {

// Keeps its object alive across scene changes from the moment it is created.
class DontDestroy : public engine::Component {
 public:
  void Awake() override { engine::DontDestroyOnLoad(GetGameObject()); }
};

}  // namespace orvane
