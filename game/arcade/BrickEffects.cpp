// The reach of each brick effect.
#include "engine/core/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "game/arcade/AdjacentDestroyer.h"
#include "game/arcade/BrickController.h"
#include "game/arcade/Laser.h"
#include "game/arcade/LevelDestroyer.h"
#include "game/arcade/LineDestroyer.h"
#include "game/gameplay/board/GameplayPoolController.h"

namespace orvane {
namespace {

engine::Vec2 Flat(const engine::Transform* t) {
  const engine::Vec3 p = t->GetPosition();
  return {p.x, p.y};
}

// Searches up through the parents, so a collider on a child object still leads to its brick. A
// collider that belongs to no brick gives null, which the callers skip.
BrickController* BrickOf(engine::Collider2D* collider) {
  return collider != nullptr ? collider->GetGameObject()->GetComponentInParent<BrickController>() : nullptr;
}

// An effect that lacks either end point hits nothing. The line has no width, so a brick counts
// only if its collider crosses it.
template <class Hit>
void HitAlongLine(const engine::Transform* start, const engine::Transform* end, int mask, const Hit& hit) {
  if (start == nullptr || end == nullptr) return;
  for (const engine::RaycastHit2D& h : engine::PhysicsWorld2D::Current().LinecastAll(Flat(start), Flat(end), mask)) {
    if (BrickController* brick = BrickOf(h.collider.Get())) hit(*brick);
  }
}

}  // namespace

void Laser::CollideWithAppropriateBricks() {
  if (!_shouldRaycast) return;
  _shouldRaycast = false;
  HitAlongLine(_sceneReferences.RaycastStartPos.Get(), _sceneReferences.RaycastEndPos.Get(), BrickLayerMask,
               [](BrickController& b) { b.CollideWithLaser(); });
}

// Each return lowers the shared count by one, whether or not a block fired the laser: 101 with two
// lasers alive ends at 99.
void Laser::OnReturned() { --GameplayPoolController::ActiveLaserCount; }

void LineDestroyer::OnEnable() {
  // The flag must be up before the clip starts, since the clip's event does nothing while it is
  // down.
  _shouldRaycast = true;
  PlayLaserAnimation();
}

void LineDestroyer::CollideWithAppropriateBricks() {
  if (!_shouldRaycast) return;
  _shouldRaycast = false;
  HitAlongLine(_sceneReferences.RaycastStartPos.Get(), _sceneReferences.RaycastEndPos.Get(), BrickLayerMask,
               [](BrickController& b) { b.CollideWithLineDestroyer(); });
}

void AdjacentDestroyer::OnEnable() {
  _shouldRaycast = true;
  PlayLaserAnimation();
}

void AdjacentDestroyer::CollideWithAppropriateBricks() {
  if (!_shouldRaycast) return;
  _shouldRaycast = false;
  const engine::Transform* centre =
      _sceneReferences._raycastStartPos ? _sceneReferences._raycastStartPos.Get() : GetTransform();
  for (engine::Collider2D* c :
       engine::PhysicsWorld2D::Current().OverlapBoxAll(Flat(centre), _raycastSize, 0.0f, BrickLayerMask)) {
    if (BrickController* brick = BrickOf(c)) brick->CollideWithAdjacentDestroyer();
  }
}

void LevelDestroyer::Update() {
  // Searches on each frame, not just at the clip's event, until DespawnTimer clears the flag.
  if (_shouldRaycast) CollideWithAppropriateBricks();
}

void LevelDestroyer::CollideWithAppropriateBricks() {
  const engine::Transform* centre =
      _sceneReferences._raycastStartPos ? _sceneReferences._raycastStartPos.Get() : GetTransform();
  engine::SpriteRenderer* sprite = _sceneReferences._spriteRenderer.Get();
  if (sprite == nullptr) return;
  // The box follows the sprite's current scale, so it grows as the sprite does: a scale of 2 with
  // a multiplier of 1.5 makes it 3 wide. The flag stays set here, so bricks reached later are hit
  // too.
  const engine::Vec3 scale = sprite->GetTransform()->GetLocalScale();
  const engine::Vec2 size{scale.x * _raycastSizeMultiplier, scale.y * _raycastSizeMultiplier};
  engine::PhysicsWorld2D::Current().OverlapBoxNonAlloc(Flat(centre), size, 0.0f, BrickLayerMask, _overlaps);
  for (engine::Collider2D* c : _overlaps) {
    if (BrickController* brick = BrickOf(c)) brick->CollideWithLevelDestroyer();
  }
}

}  // namespace orvane
