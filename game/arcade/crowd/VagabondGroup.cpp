/*
 * Forms a ring of pooled crowd members, keeps them in the equipped skin and returns them to the
 * pool together with the ring. Awake subscribes to skin changes and InitializeVagabondGroup fills
 * the member list each time the ring is placed. Skin changes and destruction both work from that
 * list, so a member removed from it is no longer touched by either.
 */
#include "game/arcade/crowd/VagabondGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

void VagabondGroup::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController.Get();
    _skinController = registry->SkinController.Get();
  }
  if (_skinController != nullptr) {
    _skinController->SkinEquipped.Subscribe(this, &VagabondGroup::OnSkinEquipped);
    _subscribed = true;
  }
}

void VagabondGroup::OnDestroy() {
  ControllerManager* registry = ControllerManager::Instance();
  SkinController* skins = registry != nullptr ? registry->SkinController.Get() : nullptr;
  // The stored pointer may have outlived its controller, so it is only compared; the call goes
  // through the one the registry still holds.
  if (_subscribed && skins != nullptr && skins == _skinController) {
    skins->SkinEquipped.Unsubscribe(this, &VagabondGroup::OnSkinEquipped);
  }
  _subscribed = false;
}

void VagabondGroup::InitializeVagabondGroup(const engine::Vec3& vagabondGroupPosition, int vagabondSpawnCount) {
  // A ring reused from the pool may still carry the flag from its last return, and
  // DestroyVagabondGroup would then do nothing.
  _isDestroyed = false;
  _vagabondGroupList.clear();
  engine::Transform* t = GetTransform();
  t->SetPosition(vagabondGroupPosition);
  const int count = std::max(0, vagabondSpawnCount);
  for (int i = 0; i < count; ++i) {
    // Four members stand at 0, 90, 180 and 270 degrees. A count of 0 never reaches the division.
    const engine::Vec3 direction =
        engine::AngleAxis(360.0f / static_cast<float>(count) * static_cast<float>(i), engine::kVec3Up) *
        engine::kVec3Forward;
    // The pool takes world poses; the ring's offsets are relative to the ring.
    engine::GameObject* go = engine::ObjectPool::Current().Spawn(
        _vagabondPrefab, t->TransformPoint(direction * _vagabondRadius), t->GetRotation(), t);
    // A failed spawn leaves a gap in the ring; the others keep their angles.
    if (go == nullptr) continue;
    if (auto* member = go->GetComponent<CrowdAIController>()) AddVagabondToGroup(member);
  }
}

void VagabondGroup::AddVagabondToGroup(CrowdAIController* member) {
  if (member == nullptr) return;
  for (const auto& ref : _vagabondGroupList) {
    if (ref.Get() == member) return;
  }
  _vagabondGroupList.emplace_back(member);
}

void VagabondGroup::RemoveVagabondFromGroup(CrowdAIController* member) {
  _vagabondGroupList.erase(
      std::remove_if(_vagabondGroupList.begin(), _vagabondGroupList.end(),
                     [member](const engine::Ref<CrowdAIController>& r) { return r.Get() == member; }),
      _vagabondGroupList.end());
}

void VagabondGroup::DestroyVagabondGroup() {
  if (_isDestroyed) return;
  // Set before the members go, so a call that comes back here meanwhile returns at once.
  _isDestroyed = true;
  // The loop walks a copy, so a member being removed from the list during DestroyAI cannot upset
  // it.
  const auto vagabonds = _vagabondGroupList;
  for (const auto& ref : vagabonds) {
    if (CrowdAIController* member = ref.Get()) member->DestroyAI();
  }
  _vagabondGroupList.clear();
  engine::ObjectPool::Current().Despawn(GetGameObject());
}

void VagabondGroup::OnSkinEquipped(SkinTypes /*previous*/, SkinTypes current) {
  if (_skinController == nullptr) return;
  const SkinConfig* config = _skinController->GetAppropriateSkinConfigFromSkinType(current);
  if (config == nullptr) return;
  for (const auto& ref : _vagabondGroupList) {
    if (CrowdAIController* member = ref.Get()) member->BindSkin(*config);
  }
}

}  // namespace orvane
