/*
 * Swaps the skin model under a character. BindSkin first calls DestroySkin, then instantiates the
 * new model, places it and publishes its components through the public refs; DestroySkin clears
 * those refs together with the model, so users should read them again after a bind.
 */
#include "game/arcade/crowd/SkinBinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/CommonUtil.h"

namespace orvane {

void SkinBinder::BindSkin(const orvane::SkinConfig& skinConfig) {
  DestroySkin();
  const std::string& root = _isHighPoly ? _highPolySkinsResourcesRootFolder : _lowPolySkinsResourcesRootFolder;
  const std::string name = root + "/" + skinConfig.SkinPrefabName;
  engine::Transform* parent = _sceneReferences._skinParent.Get();
  if (parent == nullptr) parent = GetTransform();
  engine::GameObject* model = engine::Resources::Instantiate(name, parent);
  // Recorded before the model is tested: after a failed load GetSkinConfig still returns the
  // requested skin while ActiveSkinPrefab is null.
  SkinConfig = skinConfig;
  _hasSkinConfig = true;
  if (model == nullptr) return;
  _activeSkinPrefab = model;
  engine::Transform* t = model->GetTransform();
  t->SetLocalPosition(_skinPosition);
  // A `_skinScale` of 1 with a multiplier of 1.5 gives a local scale of 1.5 on each axis.
  t->SetLocalScale(_skinScale * _skinScaleMultiplier);
  t->SetLocalEulerAngles(_skinRotation);
  CommonUtil::SetLayerRecursively(model, _skinLayer);
  SkinAnimator = model->GetComponentInChildren<engine::Animator>(true);
  MeshRenderer = model->GetComponentInChildren<engine::MeshRenderer>(true);
  SkinMeshRenderer = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  SkinCollider = model->GetComponentInChildren<engine::Collider>(true);
}

void SkinBinder::DestroySkin() {
  engine::GameObject* model = _activeSkinPrefab.Get();
  if (model == nullptr) return;
  // Detached at once, so that a model bound in the same frame is the only one under the parent.
  model->GetTransform()->SetParent(nullptr, false);
  engine::Destroy(model);
  // The refs below point into the model being destroyed, so they are dropped with it.
  _activeSkinPrefab = nullptr;
  SkinConfig = {};
  _hasSkinConfig = false;
  SkinAnimator = nullptr;
  MeshRenderer = nullptr;
  SkinMeshRenderer = nullptr;
  SkinCollider = nullptr;
}

}  // namespace orvane
