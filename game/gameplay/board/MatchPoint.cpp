/*
 * Builds the row's animations as tween sequences. Each start method inserts its tweens at time 0,
 * so they run side by side after the shared delay, then attaches the completion callback and
 * stores the handle in the member for that kind. Items that are gone are left out while the
 * callback is attached all the same, so the caller's next step does not hang on a particular item.
 * The stop methods kill through the stored handles and then empty them.
 */
#include "game/gameplay/board/MatchPoint.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/VexoActionExtension.h"

namespace orvane {

namespace {

void Invoke(const std::function<void()>& callback) { VexoActionExtension::SafeInvoke(callback); }

// Normalised linear interpolation the short way round.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float amount) {
  // A quaternion and its negative are the same rotation, and a negative dot product means the pair
  // lies the long way round; flipping one of them picks the shorter turn.
  if (glm::dot(from, to) < 0.0f) to = -to;
  const engine::Quat mixed = from * (1.0f - amount) + to * amount;
  const float length = glm::length(mixed);
  // After the flip two unit quaternions cannot cancel out (their mix is at least about 0.7 long),
  // so the fallback only matters for degenerate input, where it avoids dividing by zero.
  return length > 0.0f ? mixed / length : to;
}

}  // namespace

void MatchPoint::SetShowComboBarAction(std::function<void()> showComboBar) { _showComboBar = std::move(showComboBar); }

// Callers can use the pointers without a null check, but once a tile has been destroyed an index
// in this list no longer matches the index in the scene's list.
std::vector<MatchTile*> MatchPoint::GetMatchTiles() const {
  std::vector<MatchTile*> tiles;
  tiles.reserve(_sceneReferences._matchTiles.size());
  for (const auto& tile : _sceneReferences._matchTiles) {
    if (MatchTile* t = tile.Get()) tiles.push_back(t);
  }
  return tiles;
}

void MatchPoint::PrepareMatchPointGameArea(int levelId, float gameAreaWidth, float /*gameAreaHeight*/) {
  if (engine::Transform* parent = _sceneReferences._matchTileParentTransform.Get()) {
    // The scale is uniform, so height and depth follow the width: a game area twice as wide as the
    // multiplier doubles the tiles on all three axes.
    parent->SetLocalScale(engine::Vec3(1.0f) * (gameAreaWidth / _matchTileParentTransformScaleMultiplier));
  }
  if (levelId > 2) Invoke(_showComboBar);
}

void MatchPoint::PrepareMatchPoint(int /*levelId*/, float /*gameAreaWidth*/, float /*gameAreaHeight*/) {
  StopAllSequences(false);
  for (MatchTile* tile : GetMatchTiles()) {
    // One held item is enough to decide: StartRotateSequence gathers all held items itself, and
    // returning here keeps a second spin from being started on top of the first.
    if (!tile->IsEmpty()) {
      StartRotateSequence();
      return;
    }
  }
}

void MatchPoint::DestroyMatchPoint() { StopAllSequences(false); }

void MatchPoint::StopAllSequences(bool completeSequence) {
  for (engine::Sequence* sequence : {&_previewSequence, &_shiftPreviewSequence, &_shiftMergeSequence, &_mergeSequence,
                                     &_hideSequence, &_rotateSequence}) {
    // Also reached for kinds that were never started, as in the first PrepareMatchPoint. The
    // handle is emptied only after the kill, since the kill needs it.
    sequence->Kill(completeSequence);
    *sequence = {};
  }
}

void MatchPoint::StopRotateSequence(bool completeSequence) {
  _rotateSequence.Kill(completeSequence);
  _rotateSequence = {};
}

bool MatchPoint::IsRotating() const { return _rotateSequence.IsActive(); }

void MatchPoint::StartPreviewSequence(PairMatchItem* pairMatchItem, PairMatchItem* referencePairMatchItem,
                                      MatchTile* matchTile, float delay,
                                      std::function<void()> onPreviewSequenceComplete) {
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  // With the item or tile gone the sequence stays empty, but it still gets its completion callback
  // below.
  if (engine::IsAlive(pairMatchItem) && engine::IsAlive(matchTile)) {
    engine::Transform* transform = pairMatchItem->GetTransform();
    sequence.Insert(0, engine::Tween::Move(transform, matchTile->GetPreviewPosition(), _previewDuration)
                           .SetEase(engine::Ease::OutQuad));
    sequence.Insert(
        0, engine::Tween::Scale(transform, pairMatchItem->InitialScale * _previewScaleMultiplier, _previewDuration)
               .SetEase(engine::Ease::OutQuad));
    if (engine::IsAlive(referencePairMatchItem)) {
      // Each update turns the item part of the way towards the reference as it stands now, so it
      // ends facing exactly like the spinning reference.
      const engine::Ref<engine::Transform> item(transform);
      // The update runs over many frames, in which either item may be destroyed, so it holds
      // references it can test instead of raw pointers.
      const engine::Ref<engine::Transform> reference(referencePairMatchItem->GetTransform());
      sequence.Insert(
          0, engine::Tween::Value(transform, 0.0f, _previewDuration, _previewDuration, [item, reference](float t) {
               if (!item || !reference) return;
               // The value runs from 0 to the duration, so this gives a share from 0 to 1: at t =
               // 0.14 of 0.28 the item turns half of the angle still left, not half of the angle
               // it began with.
               const float amount = t / _previewDuration;
               item->SetRotation(Nlerp(item->GetRotation(), reference->GetRotation(), amount));
             }).SetEase(engine::Ease::OutQuad));
    } else {
      sequence.Insert(
          0,
          engine::Tween::Rotate(transform, _pairMatchItemResetAngle, _previewDuration).SetEase(engine::Ease::OutQuad));
    }
  }
  sequence.OnComplete([callback = std::move(onPreviewSequenceComplete)] { Invoke(callback); });
  _previewSequence = sequence;
}

// Shared by both shifts, which differ in duration and in the held-item test. Only X is animated,
// so an item keeps its height and depth. Targets are read here, when the sequence is built, not
// when the delay has passed.
engine::Sequence MatchPoint::BuildShiftSequence(const std::vector<MatchTileMove>& shiftMoves, float delay,
                                                float duration, bool onlyStillHeld, std::function<void()> onComplete) {
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  // The test comes before the decrement, so the unsigned index stops after 0 without wrapping and
  // an empty list runs no pass.
  for (std::size_t i = shiftMoves.size(); i-- > 0;) {
    PairMatchItem* item = shiftMoves[i].pairMatchItem.Get();
    MatchTile* tile = shiftMoves[i].matchTile.Get();
    if (item == nullptr || tile == nullptr) continue;
    // Without this, an item that a later release has already sent to another tile would be pulled
    // back to the one named in this older move.
    if (onlyStillHeld && tile->GetHoldingPairMatchItem() != item) continue;
    sequence.Insert(0, engine::Tween::MoveX(item->GetTransform(), tile->GetPreviewPosition().x, duration)
                           .SetEase(engine::Ease::OutQuad));
  }
  sequence.OnComplete([callback = std::move(onComplete)] { Invoke(callback); });
  return sequence;
}

void MatchPoint::StartShiftPreviewSequence(const std::vector<MatchTileMove>& shiftMoves, float delay,
                                           std::function<void()> onShiftPreviewSequenceComplete) {
  _shiftPreviewSequence =
      BuildShiftSequence(shiftMoves, delay, _shiftPreviewDuration, false, std::move(onShiftPreviewSequenceComplete));
}

void MatchPoint::StartShiftMergeSequence(const std::vector<MatchTileMove>& shiftMoves, float delay,
                                         std::function<void()> onShiftMergeSequenceComplete) {
  _shiftMergeSequence =
      BuildShiftSequence(shiftMoves, delay, _shiftMergeDuration, true, std::move(onShiftMergeSequenceComplete));
}

void MatchPoint::StartMergeSequence(const std::vector<MatchTileMove>& mergeMoves, const engine::Vec3& mergePosition,
                                    float delay, std::function<void()> onMergeSequenceComplete) {
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  for (std::size_t i = mergeMoves.size(); i-- > 0;) {
    PairMatchItem* item = mergeMoves[i].pairMatchItem.Get();
    if (item == nullptr) continue;
    // InBack first overshoots backwards: an item at x 2 bound for x 1 moves slightly beyond 2
    // before it closes in. Only the item of each move is used; its tile plays no part.
    sequence.Insert(
        0, engine::Tween::MoveX(item->GetTransform(), mergePosition.x, _mergeDuration).SetEase(engine::Ease::InBack));
  }
  sequence.OnComplete([callback = std::move(onMergeSequenceComplete)] { Invoke(callback); });
  _mergeSequence = sequence;
}

void MatchPoint::StartHideSequence(const std::vector<MatchTileMove>& mergeMoves, float delay,
                                   std::function<void()> onHideSequenceComplete) {
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetDelay(delay).SetLink(this);
  for (std::size_t i = mergeMoves.size(); i-- > 0;) {
    PairMatchItem* item = mergeMoves[i].pairMatchItem.Get();
    if (item == nullptr) continue;
    // The target is 0.01 on each axis, not 0, so the item still exists as a speck when the
    // callback runs.
    sequence.Insert(
        0, engine::Tween::Scale(item->GetTransform(), _hideScale, _hideDuration).SetEase(engine::Ease::OutQuad));
  }
  sequence.OnComplete([callback = std::move(onHideSequenceComplete)] { Invoke(callback); });
  _hideSequence = sequence;
}

// Puts all held items into one sequence so that they turn at the same rate. The set is fixed here:
// an item placed later does not join until the spin is stopped and started again.
void MatchPoint::StartRotateSequence() {
  engine::Sequence sequence = engine::Tween::Sequence();
  sequence.SetLink(this);
  bool any = false;
  for (std::size_t i = _sceneReferences._matchTiles.size(); i-- > 0;) {
    MatchTile* tile = _sceneReferences._matchTiles[i].Get();
    PairMatchItem* item = tile != nullptr ? tile->GetHoldingPairMatchItem() : nullptr;
    if (item == nullptr) continue;
    any = true;
    sequence.Insert(0, engine::Tween::LocalRotateBy(item->GetTransform(), _pairMatchItemRotateAngle, _rotateDuration)
                           .SetEase(engine::Ease::Linear));
  }
  if (!any) {
    // Nothing to turn: an endless loop of an empty timeline would only spin the tween clock.
    sequence.Kill(false);
    return;
  }
  // A full 360 degree turn ends in the pose it began with, and the linear ease keeps the speed
  // constant (56.25 degrees a second), so the restart shows no jump.
  sequence.SetLoops(-1, engine::LoopType::Restart);
  _rotateSequence = sequence;
}

}  // namespace orvane
