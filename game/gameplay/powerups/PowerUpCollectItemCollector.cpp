/*
 * Plays reward icons that fly into a target, using a coroutine for the delayed start and tween
 * sequences for the flight itself. A call first lands what is still in the air, waits one physics
 * step, then spawns a pooled icon and starts its label. The list of flights is the shared state:
 * an entry is added at spawn and removed on arrival, and a new call or the component's destruction
 * empties it early. Arrival returns the icon to the pool, shakes the target and calls back.
 */
#include "game/gameplay/powerups/PowerUpCollectItemCollector.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

// Each landing puts the target back to this size before shaking it, so it has to be read before
// the first shake. Without a target it stays at 1.
void PowerUpCollectItemCollector::Start() {
  if (const engine::Transform* target = _sceneReferences._targetObject.Get()) {
    _initialTargetObjectScale = target->GetLocalScale();
  }
}

void PowerUpCollectItemCollector::OnDestroy() { CompleteCollectPowerUpAnimationsImmediately(); }

// The result points into the component's own references, not at a copy, because the routines keep
// the pointer across their waits.
const PowerUpCollectItemCollector::CollectParts* PowerUpCollectItemCollector::PartsOf(PowerUpTypes type) const {
  switch (type) {
    case PowerUpTypes::Hint: return &_sceneReferences._hint;
    case PowerUpTypes::Shuffle: return &_sceneReferences._shuffle;
    case PowerUpTypes::Magnet: return &_sceneReferences._magnet;
    case PowerUpTypes::ExtraTime: return &_sceneReferences._extraTime;
    default: return nullptr;
  }
}

void PowerUpCollectItemCollector::CollectPowerUpList(const std::vector<PowerUpDTO>& powerUpList) {
  if (powerUpList.empty()) return;
  const int first = powerUpList.front().powerUpAmount;
  // Amounts 3, 3, 3, 3 play one pack labelled "+3". With 3, 3, 3, 0 the zero fails the test, so
  // three single icons fly and the last entry is skipped below.
  bool pack = powerUpList.size() == 4;
  for (const PowerUpDTO& entry : powerUpList) pack = pack && entry.powerUpAmount >= 1 && entry.powerUpAmount == first;
  if (pack) {
    CollectAllPowerUpsPack(first, true, std::nullopt, nullptr);
    return;
  }
  for (const PowerUpDTO& entry : powerUpList) {
    if (entry.powerUpAmount > 0) CollectPowerUp(entry.powerUpType, entry.powerUpAmount, true, std::nullopt, nullptr);
  }
}

void PowerUpCollectItemCollector::CollectPowerUp(PowerUpTypes type, int amount, bool showCollectAmountText,
                                                 std::optional<engine::Vec3> collectStartPos,
                                                 Action onCollectComplete) {
  const CollectParts* parts = PartsOf(type);
  // An amount below 1 gives no warning even for an unknown type; it goes on to Collect, which
  // returns quietly.
  if (parts == nullptr && amount >= 1) {
    engine::Debug::LogWarning("PowerUpCollectItemCollector: no icon for " + ToString(type) + "; nothing flies");
    return;
  }
  Collect(parts, amount, showCollectAmountText, collectStartPos, std::move(onCollectComplete));
}

void PowerUpCollectItemCollector::CollectAllPowerUpsPack(int amount, bool showCollectAmountText,
                                                         std::optional<engine::Vec3> collectStartPos,
                                                         Action onCollectComplete) {
  Collect(&_sceneReferences._allPowerUps, amount, showCollectAmountText, collectStartPos, std::move(onCollectComplete));
}

void PowerUpCollectItemCollector::Collect(const CollectParts* parts, int amount, bool showCollectAmountText,
                                          std::optional<engine::Vec3> collectStartPos, Action onCollectComplete) {
  if (amount < 1 || parts == nullptr) return;
  // This happens at once, while the new icon joins the list only after the wait. A second call in
  // the same frame therefore finds nothing of the first to land, and both fly.
  CompleteCollectPowerUpAnimationsImmediately();
  // Not the routine's handle: calls made in the same frame all start.
  StartCoroutine(
      StartAfterPhysicsStep(parts, amount, showCollectAmountText, collectStartPos, std::move(onCollectComplete)));
}

engine::Routine PowerUpCollectItemCollector::StartAfterPhysicsStep(const CollectParts* parts, int amount,
                                                                   bool showCollectAmountText,
                                                                   std::optional<engine::Vec3> collectStartPos,
                                                                   Action onCollectComplete) {
  // Real time, as the whole animation: a grant made while the game is paused still flies.
  co_await engine::WaitForSecondsRealtime{engine::Time::FixedDeltaTime()};
  // Shown before the icon and the label start; nothing in this class hides it again, only the
  // label is switched off at the end.
  if (engine::Transform* parent = parts->parent.Get()) parent->GetGameObject()->SetActive(true);
  _collectCoroutine = StartCoroutine(PlaceIconRoutine(parts, collectStartPos, std::move(onCollectComplete)));
  if (showCollectAmountText) PlayAmountText(*parts, amount);
}

engine::Routine PowerUpCollectItemCollector::PlaceIconRoutine(const CollectParts* parts,
                                                              std::optional<engine::Vec3> collectStartPos,
                                                              Action onCollectComplete) {
  engine::Transform* container = parts->container.Get();
  engine::GameObject* icon =
      engine::ObjectPool::Current().Spawn(parts->prefab, engine::Vec3(0), engine::kQuatIdentity, container);
  const engine::Transform* target = _sceneReferences._targetObject.Get();
  if (icon != nullptr) {
    engine::Transform* t = icon->GetTransform();
    // The start position comes in world space and is turned into the container's space. Without
    // one, or without a container, the icon starts at its parent's origin.
    const engine::Vec3 local =
        collectStartPos && container != nullptr ? container->InverseTransformPoint(*collectStartPos) : engine::Vec3(0);
    t->SetLocalPosition(local);
    t->SetLocalScale(engine::Vec3(0.0f));
    const engine::Vec3 end = target != nullptr ? target->GetPosition() : t->GetPosition();
    // Shared with the completion callback, which runs long after this line. It belongs to one
    // call, so the caller's action runs on that call's first arrival only.
    const auto arrived = std::make_shared<int>(0);
    const engine::Ref<PowerUpCollectItemCollector> self(this);
    const engine::Ref<engine::GameObject> flying(icon);
    engine::Sequence sequence = engine::Tween::Sequence();
    // Growing for 0.2 s and settling for 0.8 s add up to the 1.0 s of the move inserted at time 0,
    // so the icon reaches the target just as it settles. Changing one duration alone breaks that
    // match. InBack draws the icon back a little before it shoots off.
    sequence.Append(engine::Tween::Scale(t, kIconGrowScale, kIconGrowDuration))
        .Append(engine::Tween::Scale(t, kIconSettleScale, kIconSettleDuration))
        .Insert(0.0f, engine::Tween::Move(t, end, kIconFlightDuration).SetEase(engine::Ease::InBack))
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete([self, flying, arrived, onCollectComplete] {
          if (PowerUpCollectItemCollector* collector = self.Get()) {
            collector->OnIconArrived(flying.Get(), arrived, onCollectComplete);
          }
        });
    _collectingPowerUps.push_back({icon, sequence});
  } else {
    engine::Debug::LogWarning("PowerUpCollectItemCollector: no icon template \"" + parts->prefab + "\"");
  }
  // The flight does not depend on these waits, since the sequence drives it. They keep the
  // routine's handle in use for 1.05 s of real time, slightly longer than the flight.
  co_await engine::WaitForSecondsRealtime{kPlaceWait};
  co_await engine::WaitForSecondsRealtime{kEndWait};
  _collectCoroutine.Reset();
}

// Reached when the sequence ends in its own time and also when it is killed with completion, so
// both ways give the same landing.
void PowerUpCollectItemCollector::OnIconArrived(engine::GameObject* icon, const std::shared_ptr<int>& arrived,
                                                const Action& onCollectComplete) {
  // Also drops entries whose icon no longer exists. During an immediate completion the list has
  // already been emptied, and this finds nothing.
  std::erase_if(_collectingPowerUps, [icon](const Flight& f) { return f.icon.Get() == icon || !f.icon; });
  if (icon != nullptr) engine::ObjectPool::Current().Despawn(icon);
  if (engine::Transform* target = _sceneReferences._targetObject.Get()) {
    // A shake may still be running from an earlier landing. Without the kill and the reset, the
    // new one would start from a distorted size and the target could drift away from its own
    // scale.
    engine::Tween::KillTweensOf(target);
    target->SetLocalScale(_initialTargetObjectScale);
    engine::Tween::ShakeScale(target, _sceneReferences._targetShakeScale, _sceneReferences._targetShakeStrength, 10,
                              90.0f, true)
        .SetUpdate(engine::UpdateType::Unscaled);
  }
  // One icon a call.
  if (++*arrived == 1) VexoActionExtension::SafeInvoke(onCollectComplete);
}

void PowerUpCollectItemCollector::PlayAmountText(const CollectParts& parts, int amount) {
  engine::Text* text = parts.amountText.Get();
  if (text == nullptr) return;
  engine::RectTransform* rect = text->GetGameObject()->GetRectTransform();
  // A fade left over from the previous label would go on lowering the alpha and then hide the new
  // label when it completed.
  engine::Tween::KillTweensOf(text);
  engine::Tween::KillTweensOf(rect);
  text->SetText("+" + std::to_string(amount));
  engine::Color color = text->GetColor();
  color.a = 1.0f;
  text->SetColor(color);
  rect->SetLocalScale(engine::Vec3(0.0f));
  rect->SetAnchoredPosition({0.0f, 0.0f});
  text->GetGameObject()->SetActive(true);
  const engine::Transform* target = _sceneReferences._targetObject.Get();
  // Compared after the label is back at its anchor, so an earlier move has no influence. A label
  // above the target slides down 50 units, towards it; one below it, or without a target, slides
  // up 50.
  const bool above = target != nullptr && rect->GetPosition().y > target->GetPosition().y;
  const engine::Ref<engine::Text> label(text);
  engine::Tween::Scale(rect, 1.0f, kLabelGrowDuration).SetUpdate(engine::UpdateType::Unscaled);
  engine::Tween::AnchorPosY(rect, above ? -kLabelMove : kLabelMove, kLabelMoveDuration)
      .SetEase(engine::Ease::InCubic)
      .SetUpdate(engine::UpdateType::Unscaled);
  // The 0.75 s delay and 0.25 s fade end together with the 1.0 s move, and only then is the label
  // hidden.
  engine::Tween::ToAlpha(
      text, [label] { return label ? label->GetColor() : engine::Color(); },
      [label](engine::Color c) {
        if (engine::Text* l = label.Get()) l->SetColor(c);
      },
      0.0f, kLabelFadeDuration)
      .SetDelay(kLabelFadeDelay)
      .SetEase(engine::Ease::InCubic)
      .SetUpdate(engine::UpdateType::Unscaled)
      .OnComplete([label] {
        if (engine::Text* l = label.Get()) l->GetGameObject()->SetActive(false);
      });
}

void PowerUpCollectItemCollector::CompleteCollectPowerUpAnimationsImmediately() {
  if (_collectCoroutine.IsRunning()) StopCoroutine(_collectCoroutine);
  _collectCoroutine.Reset();
  // Killing with completion calls OnIconArrived, which erases from the member list, so the loop
  // walks a list of its own. A callback that starts another collection also meets an empty member
  // list and lands nothing twice.
  std::vector<Flight> flying = std::move(_collectingPowerUps);
  _collectingPowerUps.clear();
  for (auto it = flying.rbegin(); it != flying.rend(); ++it) it->sequence.Kill(true);
}

}  // namespace orvane
