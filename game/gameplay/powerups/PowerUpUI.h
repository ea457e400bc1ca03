#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/powerups/PowerUpItemUI.h"

namespace orvane {

// The in-level power-up buttons of the HUD; the HUD prepares them before each level.
class PowerUpUI : public engine::Component {
 public:
  struct SceneReferences {
    std::vector<engine::Ref<PowerUpItemUI>> _powerUpItemUIList;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }
  const SceneReferences& GetSceneReferences() const { return _sceneReferences; }

  void PreparePowerUpUI();

 private:
  SceneReferences _sceneReferences;
};

}  // namespace orvane
