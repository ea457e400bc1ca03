/*
 * Holds a brick's health and turns contacts into damage. Ball, laser and effect hits all meet in
 * Collided, which lowers the health and calls Explode at zero. The lock is tested before Collided,
 * on the ball and laser paths alone, so line destroyers and bombs break a locked brick too. Init
 * has to come before SetColorLimits, because the colour is chosen from the current health, and
 * that colour later picks the explosion particle. Update shows or hides the brick by its height,
 * while FixedUpdate turns or moves its body.
 */
#include "game/arcade/BrickController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "game/arcade/BallController.h"
#include "game/gameplay/board/ParticleSpawner.h"

namespace orvane {
namespace {

engine::Tween FadeSprite(engine::SpriteRenderer* sprite, float alpha, float duration) {
  return engine::Tween::ToAlpha(
      sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); }, alpha,
      duration);
}

// Triangle wave between 0 and length for t of 0 or more: with length 1, t = 0.5 gives 0.5, t = 1
// gives 1, t = 1.5 gives 0.5 again and t = 2 is back at 0.
float PingPong(float t, float length) {
  const float m = std::fmod(t, 2.0f * length);
  return length - std::fabs(m - length);
}

}  // namespace

void BrickController::Init(std::int32_t health) {
  PreviousHealth = health;
  Health = health;
  UpdateHealthText();
  // LockableOpen begins locked and LockableClose begins unlocked; each StartStep then flips them.
  if (BlockType == BlockType::LockableOpen) ShowLock(true);
  if (BlockType == BlockType::LockableClose) HideLock(true);
  if (GetTransform()->GetPosition().y > _hideYLimit) SetActive(false);
}

void BrickController::SetColorLimits(std::int32_t purpleLimit) {
  _purpleColorLimit = purpleLimit;
  _redColorLimit = purpleLimit * 2;
  UpdateColor(false);
}

void BrickController::UpdateColor(bool withAnim) {
  // With a purple limit of 10 the red limit is 20: health 21 and up is red, 11 to 20 purple, 10
  // and below green.
  const engine::Color target =
      Health > _redColorLimit ? _redColor : (Health > _purpleColorLimit ? _purpleColor : _greenColor);
  if (_activeColor == target) return;
  // Recorded even without a sprite, since PlayExplodeParticle chooses by this colour.
  _activeColor = target;
  engine::SpriteRenderer* sprite = _sceneReferences.SpriteRenderer.Get();
  if (sprite == nullptr) return;
  // A tween still running on the sprite would overwrite the new colour.
  engine::Tween::KillTweensOf(sprite);
  if (withAnim) {
    engine::Tween::To(
        sprite, [sprite] { return sprite->GetColor(); }, [sprite](engine::Color c) { sprite->SetColor(c); }, target,
        0.2f);
  } else {
    sprite->SetColor(target);
  }
}

void BrickController::Collided(std::int32_t damage) {
  // A brick already blown up keeps its 0 and never explodes twice (a blast that lasts several
  // frames may still reach it while it fades).
  if (_fail || !_isActive || IsDestroyed) return;
  // Capped to what is left, so OnHit reports the health really taken: a hit of 5 on health 3
  // reports 3.
  damage = std::min(damage, Health);
  if (Health > 0) Hit(damage);
  PreviousHealth = Health;
  Health = std::max(0, Health - damage);
  UpdateHealthText();
  if (Health == 0) {
    Explode();
    IsDestroyed = true;
  }
}

void BrickController::Hit(std::int32_t damage) { OnHit.Invoke(damage); }

void BrickController::Explode() {
  if (_isInWarningArea) {
    // Leaves the warning here and clears the flag, so each entry gets one exit event and a later
    // trigger exit raises no second one.
    _isInWarningArea = false;
    OnExitWarning.Invoke();
  }
  // The collider goes off at once, so the brick stops blocking balls while its sprite still fades.
  SetColliderStatus(false);
  if (engine::SpriteRenderer* sprite = _sceneReferences.SpriteRenderer.Get()) {
    engine::GameObject* self = GetGameObject();
    FadeSprite(sprite, 0.0f, 0.05f).OnComplete([self] { self->SetActive(false); });
  } else {
    GetGameObject()->SetActive(false);
  }
  if (engine::WorldText* text = _sceneReferences.HeathText.Get()) text->GetGameObject()->SetActive(false);
  PlayExplodeParticle();
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  const engine::Vec3 position = GetTransform()->GetPosition();
  switch (BlockType) {
    case BlockType::HorizontalLineDestroyer:
      // The same line prefab serves both directions; the horizontal kind turns it by 90 degrees.
      pool.Spawn(_sceneReferences.LineDestroyerPrefab, position, engine::AngleAxis(90.0f, engine::kVec3Forward));
      OnEffectSpawn.Invoke(0.2f);
      break;
    case BlockType::VerticalLineDestroyer:
      pool.Spawn(_sceneReferences.LineDestroyerPrefab, position, engine::kQuatIdentity);
      OnEffectSpawn.Invoke(0.2f);
      break;
    case BlockType::Bomb:
      pool.Spawn(_sceneReferences.AdjacentDestroyer, position, engine::kQuatIdentity);
      OnEffectSpawn.Invoke(0.2f);
      break;
    case BlockType::UltimateBomb2By2: {
      engine::SpriteRenderer* sprite = _sceneReferences.SpriteRenderer.Get();
      pool.Spawn(_sceneReferences.LevelDestroyer, sprite != nullptr ? sprite->GetTransform()->GetPosition() : position,
                 engine::kQuatIdentity);
      OnEffectSpawn.Invoke(0.6f);
      break;
    }
    default:
      // The motion guide lines fade out together with a moving brick.
      if (MoveAxis != MoveAxis::None) {
        for (const auto& line : _sceneReferences.MoveLineSprites) {
          if (engine::SpriteRenderer* s = line.Get()) FadeSprite(s, 0.0f, 0.05f);
        }
      }
      break;
  }
  // Announced after the effect is spawned and before Collided sets IsDestroyed, so listeners must
  // not expect that mark yet.
  OnExplode.Invoke(this);
}

void BrickController::HalveHealth() {
  std::int32_t damage = Health;
  if (Health > 1) {
    PlayExplodeParticle();
    // Rounds the damage up: health 5 loses 3 and keeps 2. Health 1 skips this branch and loses its
    // last point, and Explode then plays the particle.
    damage = static_cast<std::int32_t>(std::ceil(Health * 0.5));
  }
  Collided(damage);
  UpdateColor(true);
}

void BrickController::PlayExplodeParticle() {
  const std::string& name = _activeColor == _redColor      ? _sceneReferences.RedExplodeParticle
                            : _activeColor == _purpleColor ? _sceneReferences.PurpleExplodeParticle
                                                           : _sceneReferences.GreenExplodeParticle;
  if (name.empty()) return;
  engine::GameObject* particle =
      engine::ObjectPool::Current().Spawn(name, GetTransform()->GetPosition(), engine::kQuatIdentity);
  if (particle == nullptr) return;
  if (auto* spawner = particle->GetComponent<ParticleSpawner>()) spawner->PlayParticle(2.0f);
}

// Switches the parts off instead of the object, so Update keeps running and can show the brick
// once it has come down.
void BrickController::SetActive(bool active) {
  _isActive = active;
  SetColliderStatus(active);
  if (engine::SpriteRenderer* sprite = _sceneReferences.SpriteRenderer.Get()) sprite->SetEnabled(active);
  if (engine::WorldText* text = _sceneReferences.HeathText.Get()) text->SetEnabled(active);
}

void BrickController::SetLockWidth(float width) {
  for (engine::SpriteRenderer* half : {_sceneReferences.LeftLockSprite.Get(), _sceneReferences.RightLockSprite.Get()}) {
    if (half != nullptr) half->SetSize({width, _lockHeight});
  }
}

void BrickController::TweenLock(float from, float to) {
  // Runs on unscaled time, so a changed time scale does not stretch the 0.2 s.
  engine::Tween::Value(this, from, to, 0.2f, [this](float w) { SetLockWidth(w); })
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateType::Unscaled);
}

void BrickController::ShowLock(bool showImmediate) {
  // The flag changes at once, ahead of the animation, so hits follow the new lock state
  // immediately.
  _isLocked = true;
  if (showImmediate) {
    // Despite the names, a locked brick has its halves at _hideLockX (0.85, wide) and an unlocked
    // one at _showLockX (0.17, narrow).
    SetLockWidth(_hideLockX);
  } else {
    TweenLock(_showLockX, _hideLockX);
  }
}

void BrickController::HideLock(bool showImmediate) {
  _isLocked = false;
  if (showImmediate) {
    SetLockWidth(_showLockX);
  } else {
    TweenLock(_hideLockX, _showLockX);
  }
}

void BrickController::StartStep() {
  if (BlockType != BlockType::LockableOpen && BlockType != BlockType::LockableClose) return;
  if (_isLocked) {
    HideLock(false);
  } else {
    ShowLock(false);
  }
}

bool BrickController::RewardedWatched() {
  // Only a failed brick that is still active and has health left can be revived; otherwise nothing
  // changes.
  if (!_fail || !GetGameObject()->ActiveSelf() || Health <= 0) return false;
  SetColliderStatus(true);
  _fail = false;
  if (_isLocked) HideLock(true);
  return true;
}

void BrickController::UpdateHealthText() {
  if (engine::WorldText* text = _sceneReferences.HeathText.Get()) text->SetText(std::to_string(Health));
}

void BrickController::CollideWithLaser() {
  if (!_isLocked) Collided(1);
}

void BrickController::Update() {
  const float y = GetTransform()->GetPosition().y;
  // A brick exactly at the limit keeps its state. A failed brick stays _isActive, so this does not
  // turn its collider back on.
  if (_isActive && y > _hideYLimit) {
    SetActive(false);
  } else if (!_isActive && y < _hideYLimit) {
    SetActive(true);
  }
}

void BrickController::FixedUpdate() {
  engine::Transform* body = BlockTransform();
  if (body == nullptr || IsDestroyed) return;
  if (RotateDirection == -1 || RotateDirection == 1) {
    if (engine::WorldText* text = _sceneReferences.HeathText.Get())
      text->GetTransform()->SetRotation(engine::kQuatIdentity);
    const float turn = RotateDirection == -1 ? 0.5f : -0.5f;
    body->SetRotation(engine::AngleAxis(turn, engine::kVec3Forward) * body->GetRotation());
  }
  engine::Transform* from = _sceneReferences.MoveFromTransform.Get();
  engine::Transform* to = _sceneReferences.MoveToTransform.Get();
  if (MoveAxis != MoveAxis::None && from != nullptr && to != nullptr) {
    // At speed 0.5 one way takes 2 s and the round trip 4 s. All moving bricks read the same
    // clock, so they swing in step.
    const float t = PingPong(static_cast<float>(engine::Time::TimeSinceStart()) * _moveSpeed, 1.0f);
    const engine::Vec3 p = body->GetPosition();
    // Only the moving axis comes from the markers; the other keeps the body's own value, so the
    // swing does not undo the move down at the end of a turn.
    const engine::Vec3 a = MoveAxis == MoveAxis::Horizontal ? engine::Vec3{from->GetPosition().x, p.y, p.z}
                                                            : engine::Vec3{p.x, from->GetPosition().y, p.z};
    const engine::Vec3 b = MoveAxis == MoveAxis::Horizontal ? engine::Vec3{to->GetPosition().x, p.y, p.z}
                                                            : engine::Vec3{p.x, to->GetPosition().y, p.z};
    body->SetPosition(a + (b - a) * t);
  }
}

void BrickController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (other == nullptr || !other->CompareTag("Ball") || _isLocked) return;
  auto* ball = other->GetComponent<BallController>();
  if (ball == nullptr) {
    // The touched collider may sit on a child of the ball, so the component is also sought on the
    // rigidbody's object; without one the hit counts as 1.
    if (auto* rb = collision.rigidbody.Get()) ball = rb->GetGameObject()->GetComponent<BallController>();
  }
  Collided(ball != nullptr ? ball->BallPower : 1);
}

void BrickController::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* go = other->GetGameObject();
  if (go->CompareTag("FailArea")) {
    SetColliderStatus(false);
    // Listeners run before _fail is set, so IsFailed still answers false inside this event.
    OnFail.Invoke();
    _fail = true;
  } else if (go->CompareTag("WarningArea")) {
    OnEnterWarning.Invoke();
    _isInWarningArea = true;
  }
}

void BrickController::OnTriggerExit2D(engine::Collider2D* other) {
  // The flag filters out exits that Explode has already announced.
  if (other->GetGameObject()->CompareTag("WarningArea") && _isInWarningArea) {
    _isInWarningArea = false;
    OnExitWarning.Invoke();
  }
}

}  // namespace orvane
