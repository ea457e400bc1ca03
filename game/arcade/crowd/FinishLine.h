#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace orvane {

class CrowdRunLevelController;

// The goal of a crowd run: a line of diamonds and two particle systems (left and right). It is
// prepared with its diamonds on, can shrink its diamonds away, plays its particles at the finish
// and is returned to the object pool once.
class FinishLine : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::ParticleSystem> _leftParticleSystem;
    engine::Ref<engine::ParticleSystem> _rightParticleSystem;
    std::vector<engine::Ref<engine::GameObject>> _diamonds;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  static constexpr float kHideSeconds = 0.4f;

  void Awake() override;
  void InitializeFinishLine(const engine::Color& backgroundColor);
  void InitializeVariables();
  void SetDiamondsStatus(bool isActive);
  void HideDiamonds();
  void PlayFinishParticles();
  void StopFinishParticles();
  void DestroyFinishLine();
  bool IsDestroyed() const { return _isDestroyed; }
  const SceneReferences& References() const { return _sceneReferences; }

 private:
  SceneReferences _sceneReferences;
  bool _isDestroyed = false;
  engine::Ref<CrowdRunLevelController> _levelController;
};

}  // namespace orvane
