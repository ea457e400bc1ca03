/*
 * Shows the profile's bonus count as lit slots and animates each new hammer into place. Count
 * changes repaint the bar at once unless it is frozen, so a caller that wants the slot to light up
 * on the hammer's arrival freezes the bar before raising the count. CollectBonus picks the slot
 * and FlyIn animates it; every way out of them lifts the freeze, and FlyIn also repaints.
 */
#include "game/arcade/crowd/BonusBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoCoroutineController.h"
#include "game/profile/UserController.h"

namespace orvane {

void BonusBarUI::Start() {
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController;
  if (UserController* user = _userController.Get()) {
    user->OnCollectedBonusUpdated.Subscribe(this, &BonusBarUI::OnCollectedBonusUpdated);
  }
  // The event only reports changes, so the count already in the profile is painted once here.
  UpdateHammerImagesUI();
}

void BonusBarUI::OnDestroy() {
  if (UserController* user = _userController.Get()) {
    user->OnCollectedBonusUpdated.Unsubscribe(this, &BonusBarUI::OnCollectedBonusUpdated);
  }
}

void BonusBarUI::OnCollectedBonusUpdated(std::int32_t /*count*/) {
  // The new count is not needed because the repaint reads the profile. A change skipped while
  // frozen is therefore not lost: the next repaint shows it.
  if (!_bonusBarFreezed) UpdateHammerImagesUI();
}

void BonusBarUI::UpdateHammerImagesUI() {
  const UserController* user = _userController.Get();
  const std::int32_t collected = user != nullptr ? user->GetCollectedBonusCount() : 0;
  const auto& icons = _sceneReferences._hammerImageList;
  const auto& borders = _sceneReferences._hammerBorderImageList;
  // Runs to the end of the longer list, since the two may differ in length. With 2 collected,
  // slots 0 and 1 are lit and slot 2 has its icon hidden and its border faint.
  for (std::size_t i = 0; i < icons.size() || i < borders.size(); ++i) {
    const bool shown = static_cast<std::int32_t>(i) < collected;
    if (i < icons.size()) {
      if (engine::Image* icon = icons[i].Get()) icon->GetGameObject()->SetActive(shown);
    }
    if (i < borders.size()) {
      if (engine::Image* border = borders[i].Get()) {
        border->SetColor(shown ? _hammerCollectedColor : _hammerUncollectedColor);
      }
    }
  }
}

void BonusBarUI::PrepareBonusBarUI() {
  _hammerBorderImageInitialInversePositions.clear();
  engine::RectTransform* space = _sceneReferences._bonusCollectInverseRectTransform.Get();
  for (const auto& ref : _sceneReferences._hammerBorderImageList) {
    engine::Vec3 p{0};
    if (engine::Image* border = ref.Get()) {
      p = border->GetTransform()->GetPosition();
      // FlyIn uses these as local positions under the item container, so they only fit if that
      // container shares the space of this rect.
      if (space != nullptr) p = space->InverseTransformPoint(p);
    }
    // A missing border still adds an entry, which keeps the indices equal to the slot numbers.
    _hammerBorderImageInitialInversePositions.push_back(p);
  }
}

void BonusBarUI::CollectBonus() {
  const UserController* user = _userController.Get();
  // The count before this bonus is the free slot: 0 flies to the first and 2 to the third. Without
  // a profile the index is kSlots, so nothing flies.
  const std::int32_t index = user != nullptr ? user->GetCollectedBonusCount() : kSlots;
  if (index >= kSlots) {
    _bonusBarFreezed = false;
    return;
  }
  if (engine::GameObject* parent = _sceneReferences._bonusCollectItemParent.Get()) parent->SetActive(true);
  // The bar may be destroyed before the physics step has passed, so the callback holds a reference
  // it can check.
  engine::Ref<BonusBarUI> self(this);
  VexoCoroutineController::DoAfterFixedUpdate([self, index] {
    if (BonusBarUI* bar = self.Get()) bar->FlyIn(static_cast<int>(index));
  });
}

void BonusBarUI::FlyIn(int slot) {
  const auto& borders = _sceneReferences._hammerBorderImageList;
  engine::Image* border = slot < static_cast<int>(borders.size()) ? borders[slot].Get() : nullptr;
  // Ends a flight that can't take place in the same state as a completed one: item parent hidden,
  // freeze lifted, slots repainted.
  auto finish = [this] {
    if (engine::GameObject* parent = _sceneReferences._bonusCollectItemParent.Get()) parent->SetActive(false);
    _bonusBarFreezed = false;
    UpdateHammerImagesUI();
  };
  if (slot >= static_cast<int>(_hammerBorderImageInitialInversePositions.size()) || border == nullptr) {
    engine::Debug::LogWarning("BonusBarUI: the bar was not prepared, so the hammer goes straight to its slot");
    finish();
    return;
  }
  const engine::Vec3 borderScale = border->GetTransform()->GetLocalScale();
  engine::GameObject* hammer =
      engine::ObjectPool::Current().Spawn(_sceneReferences._bonusCollectItemPrefab, {0, 0, 0}, engine::kQuatIdentity,
                                          _sceneReferences._bonusCollectItemContainer.Get());
  if (hammer == nullptr) {
    finish();
    return;
  }
  engine::Transform* t = hammer->GetTransform();
  // A pooled hammer may still have the pose of its last flight, so it starts again from the centre
  // at zero size.
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalScale(engine::Vec3(0.0f));
  // Runs beside the flight and takes as long, 0.2 + 0.8 = 1.0 s: the hammer peaks at 3.2 early on
  // and has shrunk to 1.25 when it reaches the slot.
  engine::Sequence grow = engine::Tween::Sequence();
  grow.Append(engine::Tween::Scale(t, kBurstScale, kBurstSeconds));
  grow.Append(engine::Tween::Scale(t, kSettleScale, kSettleSeconds));
  grow.SetLink(hammer);
  engine::Ref<engine::GameObject> hammerRef(hammer);
  engine::Ref<engine::Image> borderRef(border);
  engine::Ref<BonusBarUI> self(this);
  engine::Tween::LocalMove(t, _hammerBorderImageInitialInversePositions[slot], kFlySeconds)
      .SetEase(engine::Ease::InBack)
      .SetLink(hammer)
      .OnComplete([self, hammerRef, borderRef, borderScale] {
        if (engine::GameObject* h = hammerRef.Get()) {
          // Tweens are ended before the hammer goes back, or one still running could go on
          // changing an object the pool has handed out again.
          engine::Tween::KillTweensOf(h->GetTransform());
          engine::ObjectPool::Current().Despawn(h);
        }
        if (engine::Image* b = borderRef.Get()) {
          engine::Transform* bt = b->GetTransform();
          engine::Tween::KillTweensOf(bt);
          // Puts back the scale from take-off, so a shake that was cut short does not leave the
          // border at an odd size for the next one.
          bt->SetLocalScale(borderScale);
          engine::Tween::ShakeScale(bt, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
        }
        BonusBarUI* bar = self.Get();
        // Checked only now, so the hammer returns to the pool even when the bar is gone.
        if (bar == nullptr) return;
        if (engine::GameObject* parent = bar->_sceneReferences._bonusCollectItemParent.Get()) parent->SetActive(false);
        bar->_bonusBarFreezed = false;
        bar->UpdateHammerImagesUI();
      });
}

}  // namespace orvane
