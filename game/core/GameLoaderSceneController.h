#pragma once
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace orvane {

// The only component of the first scene: it opens the starter scene one frame after start.
class GameLoaderSceneController : public engine::Component {
 public:
  void Awake() override;

 private:
  engine::Routine LoadStarterScene();
};

}  // namespace orvane
