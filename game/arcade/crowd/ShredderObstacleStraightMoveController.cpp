/*
 * Drives two jaws from one phase flag and one interpolation value. InitializeVariables lays out
 * both tracks and chooses the first phase, Update advances the value and flips the phase, and
 * PlaceJaws turns the value into a position for both bodies. The main body alone decides when the
 * phase flips; the mirror body follows with the same value, which keeps the pair in step.
 */
#include "game/arcade/crowd/ShredderObstacleStraightMoveController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/arcade/crowd/CollidablePath.h"

namespace orvane {

namespace {
constexpr const char* kName = "ShredderObstacleStraightMoveController";
}

void ShredderObstacleStraightMoveController::InitializeVariables() {
  SceneReferences& r = _sceneReferences;
  engine::Transform* mainStart = r._moveStartMainTransform.Get();
  engine::Transform* mainEnd = r._moveEndMainTransform.Get();
  engine::Transform* mirrorStart = r._moveStartMirrorTransform.Get();
  engine::Transform* mirrorEnd = r._moveEndMirrorTransform.Get();
  if (mainStart == nullptr || mainEnd == nullptr || mirrorStart == nullptr || mirrorEnd == nullptr) return;
  engine::SpriteRenderer* mainPath = r._movePathMainSpriteRenderer.Get();
  engine::SpriteRenderer* mirrorPath = r._movePathMirrorSpriteRenderer.Get();
  // Both path sprites are laid before the start points are shifted, so they span the full distance
  // and not the shortened run.
  CollidablePath::LayStraightSprite(mainPath != nullptr ? mainPath->GetTransform() : nullptr, mainStart->GetPosition(),
                                    mainEnd->GetPosition(), _movePathSpriteHeight);
  // The mirror path continues the main one past the meeting point by the same length.
  const engine::Vec3 along = mainEnd->GetPosition() - mainStart->GetPosition();
  // With the main points at x = 0 and x = 2, the mirror starts at 4 and ends at 2.
  mirrorStart->SetPosition(mainEnd->GetPosition() + along);
  mirrorEnd->SetPosition(mainEnd->GetPosition());
  CollidablePath::LayStraightSprite(mirrorPath != nullptr ? mirrorPath->GetTransform() : nullptr,
                                    mirrorStart->GetPosition(), mirrorEnd->GetPosition(), _movePathSpriteHeight);
  // Opposite signs keep the jaws symmetric: with an offset of 0.1 the starts in that example
  // become 0.1 and 3.9.
  mainStart->SetPosition(mainStart->GetPosition() + _moveStartPositionOffset);
  mirrorStart->SetPosition(mirrorStart->GetPosition() - _moveStartPositionOffset);

  // Both times are divisors later on, so nothing moves unless both pass. A refused tension time
  // ends the test before the release time is looked at.
  _isMoving = CollidablePath::RequirePositive(kName, "_moveTensionTime", _moveTensionTime) &&
              CollidablePath::RequirePositive(kName, "_moveReleaseTime", _moveReleaseTime);
  if (!_isMoving) return;
  _isShredderInTension = !_moveReleaseFirst;
  // The start time is measured against the first phase's duration: 0.5 s into a release of 2 s
  // hands PingPong 0.25.
  _moveInterpolate =
      CollidablePath::PingPong(_moveStartTime / (_moveReleaseFirst ? _moveReleaseTime : _moveTensionTime));
  PlaceJaws(true);
}

// Preparation sets the transforms directly, while the frame updates go through MovePosition. A jaw
// without a body is skipped and the other is still placed.
void ShredderObstacleStraightMoveController::PlaceJaws(bool atOnce) {
  const SceneReferences& r = _sceneReferences;
  auto place = [&](engine::Rigidbody* body, const engine::Transform* start, const engine::Transform* end) {
    if (body == nullptr) return;
    // Swapping the end points lets `_moveInterpolate` count up from 0 in both phases.
    const engine::Vec3 p = _isShredderInTension
                               ? CollidablePath::Straight(end->GetPosition(), start->GetPosition(), _moveInterpolate)
                               : CollidablePath::Straight(start->GetPosition(), end->GetPosition(), _moveInterpolate);
    if (atOnce) {
      body->GetTransform()->SetPosition(p);
    } else {
      body->MovePosition(p);
    }
  };
  place(_rigidbody.Get(), r._moveStartMainTransform.Get(), r._moveEndMainTransform.Get());
  place(r._shredderMirrorRigidbody.Get(), r._moveStartMirrorTransform.Get(), r._moveEndMirrorTransform.Get());
}

void ShredderObstacleStraightMoveController::Update() {
  const engine::Rigidbody* main = _rigidbody.Get();
  if (!_isMoving || main == nullptr) return;
  const engine::Vec3 p = main->GetPosition();
  auto reached = [&p](const engine::Transform* point) {
    const engine::Vec3 q = point->GetPosition();
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    // Compares squared distances, which saves a square root, and leaves z out, so depth does not
    // affect the turn.
    return dx * dx + dy * dy <= CollidablePath::kReachedDistance * CollidablePath::kReachedDistance;
  };
  // The turn depends on where the main body really is, not on the value reaching 1. Resetting the
  // value to 0 begins the next phase at the point just reached.
  if (_isShredderInTension && reached(_sceneReferences._moveStartMainTransform.Get())) {
    _isShredderInTension = false;
    _moveInterpolate = 0.0f;
  } else if (!_isShredderInTension && reached(_sceneReferences._moveEndMainTransform.Get())) {
    _isShredderInTension = true;
    _moveInterpolate = 0.0f;
  }
  // Added after a possible flip, so the step uses the duration of the phase now running.
  _moveInterpolate += engine::Time::DeltaTime() / (_isShredderInTension ? _moveTensionTime : _moveReleaseTime);
  PlaceJaws(false);
}

}  // namespace orvane
