#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/sprite/WorldText.h"

namespace orvane {

// A spinning diamond on the course. Explode bursts it: the collected amount rises from it and
// fades out, confetti plays, and the diamond turns invisible and stops colliding (its object stays).
class Diamond : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::MeshRenderer> _meshRender;
    engine::Ref<engine::SphereCollider> _sphereCollider;
    engine::Ref<engine::ParticleSystem> _confettiParticle;
    engine::Ref<engine::WorldText> _diamondAmountText;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  bool _showExplodeParticle = true;
  bool _showDiamondAmountText = true;
  float _rotateSpeed = 120.0f;
  engine::Vec3 _initialDiamondAmountTextRotation{32, 0, 0};
  static constexpr float kTextRise = 2.5f;
  static constexpr float kTextSeconds = 0.5f;

  void Start() override;
  void Update() override;
  void Explode(int collectedDiamondAmount);

  const SceneReferences& References() const { return _sceneReferences; }

 private:
  SceneReferences _sceneReferences;
  float _textRestY = 0.0f;
};

}  // namespace orvane
