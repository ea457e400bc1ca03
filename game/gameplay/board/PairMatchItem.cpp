/*
 * Drives a board item's physics body, layer, outline and tween effects, and keeps hold of the
 * configuration it was prepared from. PreparePairMatchItem comes first for every use: it records
 * the scale the effects are relative to and re-arms the flags that make release and destruction
 * act once. The state operations are put together from the small setters further down, which look
 * the body or collider up at each call. The effect methods kill their own pair of sequences, build
 * a new one linked to this component and store its handle, through which StopAllSequences and the
 * opposite effect reach it.
 */
#include "game/gameplay/board/PairMatchItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/CommonUtil.h"
#include "game/core/VexoActionExtension.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"

namespace orvane {

// What the configuration pointer refers to until the first preparation, so GetPairMatchItemConfig
// can dereference it without a null check.
const PairMatchItemConfig PairMatchItem::kUnpreparedConfig{};

void PairMatchItem::PreparePairMatchItem(const PairMatchItemConfig& pairMatchItemConfig) {
  _isDestroyed = false;
  _isReleased = false;
  _isActivated = false;
  // The scale is taken as it stands, so scaling has to come before this call. A scale of 0.5 here
  // makes the highlight grow to 0.6.
  InitialScale = GetTransform()->GetLocalScale();
  // Forgotten, not stopped: effects still running play on.
  _pairMatchItemShowHighlightSequence = {};
  _pairMatchItemHideHighlightSequence = {};
  _pairMatchItemShowOutlineSequence = {};
  _pairMatchItemHideOutlineSequence = {};
  // A catalogue entry is only pointed at, which spares a copy of its strings and parts. Any other
  // configuration may be gone after the call and is copied, unless the caller passes this item's
  // own copy back: then the pointer is already right and nothing changes.
  if (PairMatchItemCatalog::IsCurrentEntry(pairMatchItemConfig)) {
    _pairMatchItemConfig = &pairMatchItemConfig;
    _ownPairMatchItemConfig.reset();
  } else if (!_ownPairMatchItemConfig || &pairMatchItemConfig != &*_ownPairMatchItemConfig) {
    // The copy lives inside this object, so the pointer holds until a later preparation from a
    // catalogue entry drops it.
    _ownPairMatchItemConfig = pairMatchItemConfig;
    _pairMatchItemConfig = &*_ownPairMatchItemConfig;
  }
  GetGameObject()->SetTag(std::string(_pairMatchItemTag));
  SetColliderStatus(false);
  ResetAllVelocity();
  SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  SetRigidbodyGravityStatus(false);
}

void PairMatchItem::ReleasePairMatchItem() {
  // Without this guard a late second call would turn collider and gravity back on for an item that
  // has been selected since.
  if (_isReleased) return;
  _isReleased = true;
  SetColliderStatus(true);
  SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
  SetRigidbodyGravityStatus(true);
}

void PairMatchItem::ActivatePairMatchItem() {
  _isActivated = true;
  CommonUtil::SetLayerRecursively(GetGameObject(), _pairMatchItemActiveLayer);
}

void PairMatchItem::DeactivatePairMatchItem() {
  _isActivated = false;
  CommonUtil::SetLayerRecursively(GetGameObject(), _pairMatchItemLayer);
}

void PairMatchItem::DestroyPairMatchItem() {
  if (_isDestroyed) return;
  // Set before the effects are completed, so a completion callback that calls this method again
  // returns at once.
  _isDestroyed = true;
  // Done while the object still exists, because completing a pending outline removal needs it.
  StopAllSequences(true);
  // The outline this item put on goes first; any other goes with the object, so the object's
  // components are not searched for one.
  if (engine::Outlinable* outline = _pairMatchItemOutlinable.Get()) engine::Destroy(outline);
  _pairMatchItemOutlinable = nullptr;
  engine::Destroy(GetGameObject());
}

// Leaves the collider alone, since highlighting does not switch it off. An item coming back from
// the selected state needs EnterThrownBackState, which switches it on again.
void PairMatchItem::EnterOnThePileState() {
  ResetAllVelocity();
  SetRigidbodyGravityStatus(true);
  SetRigidbodyKinematicStatus(false);
  SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
}

// The collider stays on, so the lift can push neighbours. The gravity flag is left as it is,
// because gravity does not move a kinematic body.
void PairMatchItem::EnterHighlightedState() {
  ResetAllVelocity();
  SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  SetRigidbodyKinematicStatus(true);
}

void PairMatchItem::EnterSelectedState() {
  SetColliderStatus(false);
  ResetAllVelocity();
  SetRigidbodyGravityStatus(false);
  SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  SetRigidbodyKinematicStatus(true);
}

void PairMatchItem::EnterThrownBackState() {
  SetColliderStatus(true);
  ResetAllVelocity();
  SetRigidbodyGravityStatus(true);
  SetRigidbodyKinematicStatus(false);
  SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
}

// Unlike the selected state this leaves the kinematic flag and the detection mode alone: a body
// that was dynamic stays so and can still be moved with SetVelocity or AddForce.
void PairMatchItem::EnterCarriedState() {
  SetColliderStatus(false);
  ResetAllVelocity();
  SetRigidbodyGravityStatus(false);
}

void PairMatchItem::SetColliderStatus(bool status) {
  if (engine::Collider* c = _sceneReferences._collider.Get()) c->SetEnabled(status);
}

void PairMatchItem::SetRigidbodyGravityStatus(bool status) {
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) rb->SetUseGravity(status);
}

void PairMatchItem::SetRigidbodyKinematicStatus(bool status) {
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) rb->SetIsKinematic(status);
}

void PairMatchItem::SetRigidbodyCollisionDetectionMode(engine::CollisionDetectionMode collisionDetectionMode) {
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) rb->SetCollisionDetectionMode(collisionDetectionMode);
}

void PairMatchItem::ResetAllVelocity() {
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) {
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
  }
}

void PairMatchItem::SetVelocity(const engine::Vec3& velocity) {
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) rb->SetVelocity(velocity);
}

void PairMatchItem::AddForce(const engine::Vec3& force, engine::ForceMode forceMode) {
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) rb->AddForce(force, forceMode);
}

void PairMatchItem::StartPairMatchItemShowHighlightSequence(
    float delay, std::function<void()> onPairMatchItemShowHighlightSequenceComplete) {
  // Both directions work on the same scale, so either one still running would fight the new tween.
  // They are killed at once, not after the delay, and without being completed.
  _pairMatchItemShowHighlightSequence.Kill(false);
  _pairMatchItemHideHighlightSequence.Kill(false);
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  // The target is derived from InitialScale, not from the present scale, so repeated calls do not
  // add up: with a scale of 1 the result stays 1.2 and never becomes 1.44.
  sequence.Append(engine::Tween::Scale(GetTransform(), InitialScale * _pairMatchItemSelectScaleMultiplier,
                                       _pairMatchItemHighlightDuration)
                      .SetEase(engine::Ease::OutQuad));
  if (engine::Rigidbody* rb = _sceneReferences._rigidbody.Get()) {
    // The lift is a move of the body, so the simulation carries it (a kinematic body pushes what
    // lies on it).
    const engine::Ref<engine::Rigidbody> body(rb);
    // Joined, so the lift runs beside the growth for the same 0.2 seconds. Its target is fixed at
    // this call: a body at height 1.0 is sent to 1.4 even if it moves during the delay. The
    // lambdas hold a reference they test, in case the body goes before the tween ends.
    sequence.Join(engine::Tween::To(
                      rb, [body] { return body ? body->GetPosition() : engine::Vec3(0); },
                      [body](engine::Vec3 p) {
                        if (body) body->MovePosition(p);
                      },
                      rb->GetPosition() + _pairMatchItemSelectPositionOffset, _pairMatchItemHighlightDuration)
                      .SetEase(engine::Ease::OutQuad));
  }
  sequence.OnComplete([callback = std::move(onPairMatchItemShowHighlightSequenceComplete)] {
    VexoActionExtension::SafeInvoke(callback);
  });
  _pairMatchItemShowHighlightSequence = sequence;
}

void PairMatchItem::StartPairMatchItemHideHighlightSequence(
    float delay, std::function<void()> onPairMatchItemHideHighlightSequenceComplete) {
  _pairMatchItemShowHighlightSequence.Kill(false);
  _pairMatchItemHideHighlightSequence.Kill(false);
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  // Only the scale is tweened. A body that is still kinematic stays lifted until
  // EnterOnThePileState hands it back to the simulation.
  sequence.Append(engine::Tween::Scale(GetTransform(), InitialScale, _pairMatchItemHighlightDuration)
                      .SetEase(engine::Ease::OutQuad));
  sequence.OnComplete([callback = std::move(onPairMatchItemHideHighlightSequenceComplete)] {
    VexoActionExtension::SafeInvoke(callback);
  });
  _pairMatchItemHideHighlightSequence = sequence;
}

void PairMatchItem::StartPairMatchItemShowOutlineSequence(
    float delay, std::function<void()> onPairMatchItemShowOutlineSequenceComplete) {
  _pairMatchItemShowOutlineSequence.Kill(false);
  // A pending removal has to go first, or its completion would take away the outline added below.
  _pairMatchItemHideOutlineSequence.Kill(false);
  AddOutlineComponent();
  // Holds no tween; it only puts the delay in front of the callback.
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  sequence.OnComplete([callback = std::move(onPairMatchItemShowOutlineSequenceComplete)] {
    VexoActionExtension::SafeInvoke(callback);
  });
  _pairMatchItemShowOutlineSequence = sequence;
}

void PairMatchItem::StartPairMatchItemHideOutlineSequence(
    float delay, std::function<void()> onPairMatchItemHideOutlineSequenceComplete) {
  _pairMatchItemShowOutlineSequence.Kill(false);
  _pairMatchItemHideOutlineSequence.Kill(false);
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  // The sequence is linked to this component: it dies without callbacks if the item goes first.
  sequence.OnComplete([this, callback = std::move(onPairMatchItemHideOutlineSequenceComplete)] {
    // Removed before the callback runs; the other way round, an outline put on by the callback
    // would be taken off again.
    RemoveOutlineComponent();
    VexoActionExtension::SafeInvoke(callback);
  });
  _pairMatchItemHideOutlineSequence = sequence;
}

void PairMatchItem::StopAllSequences(bool completeSequence) {
  _pairMatchItemShowHighlightSequence.Kill(completeSequence);
  _pairMatchItemHideHighlightSequence.Kill(completeSequence);
  _pairMatchItemShowOutlineSequence.Kill(completeSequence);
  _pairMatchItemHideOutlineSequence.Kill(completeSequence);
  // The handles are cleared after all four kills, so a later call finds nothing left to complete
  // twice.
  _pairMatchItemShowHighlightSequence = {};
  _pairMatchItemHideHighlightSequence = {};
  _pairMatchItemShowOutlineSequence = {};
  _pairMatchItemHideOutlineSequence = {};
}

void PairMatchItem::AddOutlineComponent() {
  engine::GameObject* go = GetGameObject();
  if (!engine::IsAlive(this) || !engine::IsAlive(go)) return;
  // An outline already on the object is reused and set up again, so repeated calls do not stack
  // components.
  engine::Outlinable* outline = go->GetComponent<engine::Outlinable>();
  if (outline == nullptr) outline = go->AddComponent<engine::Outlinable>();
  _pairMatchItemOutlinable = outline;
  outline->SetComplexMaskingEnabled(false);
  outline->SetDrawingMode(engine::OutlineDrawingMode::Normal);
  outline->SetOutlineLayer(_pairMatchItemOutlineLayer);
  outline->SetRenderStyle(engine::OutlineRenderStyle::Single);
  engine::OutlineParameters& parameters = outline->GetOutlineParameters();
  parameters.color = _pairMatchItemOutlineColor;
  parameters.dilateShift = 1.0f;
  parameters.blurShift = 0.0f;
  // The whole hierarchy is searched, because a model may consist of several renderers.
  for (engine::MeshRenderer* renderer : go->GetComponentsInChildren<engine::MeshRenderer>()) {
    outline->AddTarget(renderer);
  }
}

void PairMatchItem::RemoveOutlineComponent() {
  engine::GameObject* go = GetGameObject();
  if (!engine::IsAlive(this) || !engine::IsAlive(go)) return;
  // Looks on the object instead of using the stored reference, so an outline that was not added
  // through this item is removed too.
  if (engine::Outlinable* outline = go->GetComponent<engine::Outlinable>()) engine::Destroy(outline);
  _pairMatchItemOutlinable = nullptr;
}

}  // namespace orvane
