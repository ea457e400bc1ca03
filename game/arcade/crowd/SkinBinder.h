#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/SkinnedMeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Animator.h"
#include "game/arcade/crowd/SkinConfig.h"

namespace orvane {

// Puts the model of a configured skin onto a character: the model resource "<root>/<prefab>"
// (root "Skins/High" or "Skins/Low") is built under the skin parent, placed, scaled, put on the
// skin layer with all its children, and its first animator, renderers and collider are offered to
// the character. The binder owns the model: binding again or DestroySkin removes it. A model
// resource that does not exist leaves the character without a model (logged).
class SkinBinder : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Transform> _skinParent;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  // Scene values of the character.
  int _skinLayer = 0;
  bool _isHighPoly = true;
  engine::Vec3 _skinPosition{0};
  engine::Vec3 _skinRotation{0};
  engine::Vec3 _skinScale{1.0f};
  float _skinScaleMultiplier = 1.0f;
  std::string _lowPolySkinsResourcesRootFolder = "Skins/Low";
  std::string _highPolySkinsResourcesRootFolder = "Skins/High";

  void BindSkin(const orvane::SkinConfig& skinConfig);
  void DestroySkin();

  const orvane::SkinConfig* GetSkinConfig() const { return _hasSkinConfig ? &SkinConfig : nullptr; }
  engine::GameObject* ActiveSkinPrefab() const { return _activeSkinPrefab.Get(); }

  orvane::SkinConfig SkinConfig;
  engine::Ref<engine::Animator> SkinAnimator;
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  engine::Ref<engine::SkinnedMeshRenderer> SkinMeshRenderer;
  engine::Ref<engine::Collider> SkinCollider;

 private:
  SceneReferences _sceneReferences;
  engine::Ref<engine::GameObject> _activeSkinPrefab;
  bool _hasSkinConfig = false;
};

}  // namespace orvane
