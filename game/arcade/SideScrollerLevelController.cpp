/*
 * Runs the level as a small state machine. StartRun resets everything to Running, FixedUpdate
 * moves the world and the run's clock, and EndRun leaves Running, called either at the time limit
 * or from PlayerHitCrate. Input is read in Update, while scrolling, crates and timing advance by
 * fixed steps. After a run has ended the ground and crates stand still until StartRun is called
 * again.
 */
#include "game/arcade/SideScrollerLevelController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/arcade/CrateSide.h"
#include "game/core/ControllerManager.h"
#include "game/core/SceneLoadingController.h"

namespace orvane {

void SideScrollerLevelController::Start() {
  // The dead player falls through the crates.
  const int dieLayer = Player() != nullptr ? Player()->_playerDieLayer : 9;
  engine::PhysicsWorld2D::Current().IgnoreLayerCollision(dieLayer, kCrateLayer);
  StartRun();
}

// Can be called in the middle of a run or after one: crates left from the last run are destroyed
// before the clock is reset, and the new run's first crate is due at 2 s.
void SideScrollerLevelController::StartRun() {
  for (auto& c : _crates) {
    if (c) engine::Destroy(c.Get());
  }
  _crates.clear();
  _elapsed = 0.0;
  _nextCrate = 2.0;
  _state = State::Running;
  if (PlayerController* player = Player()) {
    player->InitializePlayer();
    player->SetRigidbodyStatus(true);
  }
}

bool SideScrollerLevelController::IsGrounded() const {
  PlayerController* player = Player();
  if (player == nullptr) return false;
  const engine::Vec3 p = player->GetTransform()->GetPosition();
  const int mask = (1 << kGroundLayer) | (1 << kCrateLayer);
  return !engine::PhysicsWorld2D::Current().LinecastAll({p.x, p.y}, {p.x, p.y - 0.7f}, mask).empty();
}

void SideScrollerLevelController::Update() {
  // Checked before the state, so the key also works once the run has ended.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry != nullptr && registry->SceneLoadingController) {
      registry->SceneLoadingController->OpenScene("MenuScene", false);
    } else {
      engine::SceneManager::LoadScene("MenuScene");
    }
    return;
  }
  if (_state != State::Running) return;
  for (int i = 0; i < engine::Input::TouchCount(); ++i) {
    // IsGrounded is false without a player, so Player() is not null in the jump below. The break
    // gives one jump per frame even when two fingers land together.
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began && IsGrounded()) {
      Player()->ApplyVerticalVelocity(kJumpSpeed);
      break;
    }
  }
}

void SideScrollerLevelController::FixedUpdate() {
  if (_state != State::Running) return;
  const float dt = engine::Time::FixedDeltaTime();
  _elapsed += dt;
  if (engine::Transform* ground = _sceneReferences.Ground.Get()) {
    // The ground's stripes run left and wrap every 2 units.
    for (engine::Transform* stripe : ground->Children()) {
      engine::Vec3 p = stripe->GetLocalPosition();
      p.x -= kScrollSpeed * dt;
      // Adding 20 instead of setting a fixed x keeps the overshoot, and with it the spacing of the
      // stripes: one at -10.03 goes on at 9.97.
      if (p.x < -10.0f) p.x += 20.0f;
      stripe->SetLocalPosition(p);
    }
  }
  for (auto& c : _crates) {
    if (!c) continue;
    engine::Transform* t = c->GetTransform();
    t->SetPosition(t->GetPosition() - engine::Vec3{kScrollSpeed * dt, 0, 0});
    if (t->GetPosition().x < -8.0f) engine::Destroy(c.Get());
  }
  // Drops references that have gone empty as well as crates just destroyed above, so Crates()
  // holds live ones only.
  std::erase_if(_crates, [](const engine::Ref<engine::GameObject>& c) { return !c || c->IsDestroyed(); });
  if (_elapsed >= _nextCrate) {
    SpawnCrate();
    // Counted from this spawn: a crate at 2.0 s puts the next between 3.6 s and 5.0 s, which at 4
    // units per second leaves 6.4 to 12 units between them.
    _nextCrate = _elapsed + engine::Random::Range(1.6f, 3.0f);
  }
  if (_elapsed >= kRunSeconds) EndRun(true);
}

void SideScrollerLevelController::SpawnCrate() {
  engine::GameObject* crate = engine::GameObject::Create("Crate", _sceneReferences.CrateContainer.Get());
  crate->SetLayer(kCrateLayer);
  // Half the height of 0.9, so the crate spans y 0 to 0.9. From x 7 to the limit of -8 it travels
  // 15 units, about 3.75 s.
  crate->GetTransform()->SetPosition({7.0f, 0.45f, 0});
  crate->AddComponent<engine::BoxCollider2D>()->SetSize({0.9f, 0.9f});
  crate->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
  auto* sprite = crate->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite("White");
  sprite->SetColor(engine::Color::FromBytes(170, 110, 60));
  sprite->SetSize({0.9f, 0.9f});
  // The side that kills: the crate's left face below its top edge, so landing on it is safe.
  engine::GameObject* side = engine::GameObject::Create("CrateSide", crate->GetTransform());
  side->SetLayer(kCrateLayer);
  // In the crate's space the trigger spans x -0.52 to -0.42, so it sticks out 0.07 past the left
  // face at -0.45. It spans y -0.43 to 0.27, which ends 0.18 below the top edge at 0.45.
  side->GetTransform()->SetLocalPosition({-0.47f, -0.08f, 0});
  auto* box = side->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.1f, 0.7f});
  box->SetIsTrigger(true);
  side->AddComponent<CrateSide>()->Level = this;
  _crates.emplace_back(crate);
}

void SideScrollerLevelController::PlayerHitCrate() {
  // A second contact after death, or one after the finish, is ignored, so a run ends once.
  if (_state != State::Running) return;
  if (PlayerController* player = Player()) {
    player->_isPlayerDied = true;
    player->SetPlayerLayer(true);
  }
  EndRun(false);
}

void SideScrollerLevelController::EndRun(bool finished) {
  _state = finished ? State::Finished : State::Died;
  if (finished) {
    if (PlayerController* player = Player()) player->_isPlayerFinishedLevel = true;
  }
  // Raised last, after the state has changed, so a listener that calls StartRun does not have its
  // new state overwritten here.
  OnRunEnded.Invoke(finished);
}

}  // namespace orvane
