/*
 * Wraps the character's 2D body and animator in small operations. Awake finds the body, and until
 * then, or without one, the physics calls do nothing. InitializePlayer resets everything for a new
 * attempt and leaves the body held still, so a caller has to release it with
 * SetRigidbodyStatus(true).
 */
#include "game/arcade/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/CommonUtil.h"

namespace orvane {

void PlayerController::Awake() {
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  _capsuleCollider2D = GetComponent<engine::CapsuleCollider2D>();
}

void PlayerController::Update() {
  // Both flags are public and are only cleared in this class; once either is set, the animator
  // keeps its last speed.
  if (_isPlayerDied || _isPlayerFinishedLevel) return;
  if (_sceneReferences._playerAnimator && _rigidbody2D) {
    _sceneReferences._playerAnimator->SetFloat("velocityY", _rigidbody2D->GetVelocity().y);
  }
}

void PlayerController::InitializePlayer() {
  _isPlayerDied = false;
  _isPlayerFinishedLevel = false;
  GetTransform()->SetPositionAndRotation({_playerInitialPosition.x, _playerInitialPosition.y, 0.0f},
                                         engine::kQuatIdentity);
  if (_sceneReferences._playerAnimator) _sceneReferences._playerAnimator->Play(_airBlendTreeAnimationKey);
  SetPlayerStatus(true);
  // Undoes the layer change of an earlier SetPlayerLayer(true).
  CommonUtil::SetLayerRecursively(GetGameObject(), _playerLayer);
  ResetVelocity();
  ResetAngularVelocity();
  // False makes the body kinematic, so gravity doesn't pull the player off its starting place.
  SetRigidbodyStatus(false);
  SetRigidbodyConstraints(_rigidbodyConstraintsNormal);
}

void PlayerController::SetPlayerStatus(bool visible) { GetGameObject()->SetActive(visible); }

// Changes the layer alone; _isPlayerDied has to be set separately.
void PlayerController::SetPlayerLayer(bool isDied) {
  CommonUtil::SetLayerRecursively(GetGameObject(), isDied ? _playerDieLayer : _playerLayer);
}

void PlayerController::ResetVelocity() {
  if (_rigidbody2D) _rigidbody2D->SetVelocity({0, 0});
}

void PlayerController::ResetAngularVelocity() {
  if (_rigidbody2D) _rigidbody2D->SetAngularVelocity(0.0f);
}

// The sense is inverted: open means dynamic, closed means kinematic.
void PlayerController::SetRigidbodyStatus(bool isOpen) {
  if (_rigidbody2D) _rigidbody2D->SetIsKinematic(!isOpen);
}

void PlayerController::SetRigidbodyConstraints(engine::RigidbodyConstraints2D constraints) {
  if (_rigidbody2D) _rigidbody2D->SetConstraints(constraints);
}

void PlayerController::SetRigidbodyLinearDrag(float drag) {
  if (_rigidbody2D) _rigidbody2D->SetDrag(drag);
}

void PlayerController::ApplyRigidbodyForce(const engine::Vec2& force) {
  if (_rigidbody2D) _rigidbody2D->AddForce(force);
}

void PlayerController::ApplyRigidbodyForceAtPosition(const engine::Vec2& force, const engine::Vec2& position) {
  if (_rigidbody2D) _rigidbody2D->AddForceAtPosition(force, position);
}

void PlayerController::ApplyRigidbodyTorque(float torque) {
  if (_rigidbody2D) _rigidbody2D->AddTorque(torque);
}

void PlayerController::ApplyHorizontalVelocity(float amount) {
  // Replaces x and keeps y, so steering doesn't disturb a jump or fall: (3, -2) with amount 5
  // becomes (5, -2).
  if (_rigidbody2D) _rigidbody2D->SetVelocity({amount, _rigidbody2D->GetVelocity().y});
}

void PlayerController::ApplyVerticalVelocity(float amount) {
  // The counterpart for y: the old vertical speed is replaced, not added to, so a push has the
  // same strength while falling.
  if (_rigidbody2D) _rigidbody2D->SetVelocity({_rigidbody2D->GetVelocity().x, amount});
}

}  // namespace orvane
