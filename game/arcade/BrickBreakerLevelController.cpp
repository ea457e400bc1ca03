/*
 * Runs a level as a small state machine. StartLevel fills the field and leaves it Idle, a held
 * touch moves it to Aiming, the release to Flying, and the last ball back returns it to Idle
 * through EndTurn. Bricks and balls report through events subscribed when they are spawned, and
 * those events end a turn or the level. Won and Lost take no touches and no further results until
 * StartLevel runs again. Destroyed bricks stay in _blocks until the field is cleared, so code that
 * needs the remaining ones goes through LiveBricks.
 */
#include "game/arcade/BrickBreakerLevelController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "game/core/ControllerManager.h"
#include "game/core/SceneLoadingController.h"
#include "game/gameplay/board/GameplayPoolController.h"

namespace orvane {

void BrickBreakerLevelController::Start() {
  // Lasers destroyed with an earlier visit's scene never came back to lower the count.
  GameplayPoolController::ActiveLaserCount = 0;
  // Balls share one layer and must pass through each other, or a stream launched from one point
  // would scatter itself.
  engine::PhysicsWorld2D::Current().IgnoreLayerCollision(BallController::kBallLayer, BallController::kBallLayer);
  if (!_levelsGiven) _levels = BrickLevels::LoadShipped();
  if (!_levels.levels.empty()) StartLevel(_levels.levels.front().id);
}

// A negative _endTime means the level is still running, so the time grows until EndLevel freezes
// it: started at 10 and ended at 75 gives 65 from then on.
double BrickBreakerLevelController::PlaySeconds() const {
  const double end = _endTime >= 0.0 ? _endTime : engine::Time::TimeSinceStart();
  return end - _startTime;
}

engine::Vec3 BrickBreakerLevelController::LaunchPosition() const { return {_nextLaunchX, BallController::kRestY, 0}; }

void BrickBreakerLevelController::ClearField() {
  // The launch is stopped first because its coroutine walks _balls, which is emptied below.
  StopCoroutine(_launch);
  for (auto& b : _blocks) {
    if (b) engine::Destroy(b->GetGameObject());
  }
  for (auto& b : _balls) {
    if (b) engine::Destroy(b->GetGameObject());
  }
  _blocks.clear();
  _balls.clear();
  if (_sceneReferences.TargetLineDisplayer) _sceneReferences.TargetLineDisplayer->HideTarget();
}

bool BrickBreakerLevelController::StartLevel(std::int32_t id) {
  // The lookup comes before ClearField, so an unknown id leaves the current field and its state
  // untouched.
  const BrickLevel* level = _levels.Find(id);
  if (level == nullptr) {
    engine::Debug::LogError("BrickBreakerLevelController: there is no level " + std::to_string(id) + ".");
    return false;
  }
  ClearField();
  _levelId = id;
  _turns = 0;
  _returned = 0;
  // Has to be reset before the balls are created, as LaunchPosition reads it.
  _nextLaunchX = 0.0f;
  _startTime = engine::Time::TimeSinceStart();
  _endTime = -1.0;
  std::int32_t maxHealth = 1;
  for (const BlockDTO& b : level->blocks) maxHealth = std::max(maxHealth, b.health);
  // A third of the highest health, at least 1; SetColorLimits doubles it for the red limit. A
  // highest health of 30 gives 10 and 20, while 2 would divide to 0 and is raised to 1.
  const std::int32_t purpleLimit = std::max(1, maxHealth / 3);
  for (const BlockDTO& b : level->blocks) SpawnBlock(b, purpleLimit);
  for (int i = 0; i < level->balls; ++i) {
    engine::GameObject* go = engine::Resources::Instantiate(_sceneReferences.BallPrefab, LaunchPosition(),
                                                            engine::kQuatIdentity, GetTransform());
    auto* ball = go != nullptr ? go->GetComponent<BallController>() : nullptr;
    if (ball == nullptr) continue;
    ball->OnBallReturned.Subscribe(this, &BrickBreakerLevelController::BallReturned);
    _balls.emplace_back(ball);
  }
  _state = State::Idle;
  return true;
}

void BrickBreakerLevelController::SpawnBlock(const BlockDTO& dto, std::int32_t purpleLimit) {
  const auto type = ToBlockType(dto.type);
  BlockPrefabController* prefabs = _sceneReferences.BlockPrefabController.Get();
  if (!type || prefabs == nullptr) {
    engine::Debug::LogError("BrickBreakerLevelController: the block type " + std::to_string(dto.type) +
                            " is not in the table; the block is skipped.");
    return;
  }
  const std::string& prefab = prefabs->GetBlockPrefab(*type);
  if (prefab.empty()) return;  // logged by the table
  // Columns run right and rows run down from the top left cell: x 3, y 2 lands at -2.7 + 2.7 = 0
  // and 4.0 - 1.8 = 2.2.
  const engine::Vec3 position{kFirstColumnX + dto.x * kCellSize, kTopRowY - dto.y * kCellSize, 0.0f};
  engine::Transform* parent = _sceneReferences.BlockContainer.Get();
  engine::GameObject* go = engine::Resources::Instantiate(prefab, position, engine::kQuatIdentity, parent);
  auto* block = go != nullptr ? go->GetComponent<BlockController>() : nullptr;
  if (block == nullptr) return;
  // Blocks that are not bricks are kept as well, so they move down with the rest, but they get no
  // health and never count towards winning.
  _blocks.emplace_back(block);
  if (auto* brick = dynamic_cast<BrickController*>(block)) {
    // A layout health below 1 is raised to 1. Init precedes SetColorLimits because the colour
    // depends on the health.
    brick->Init(std::max(1, dto.health));
    brick->SetColorLimits(purpleLimit);
    brick->OnExplode.Subscribe(this, &BrickBreakerLevelController::BrickExploded);
    brick->OnFail.Subscribe(this, &BrickBreakerLevelController::BrickFailed);
  }
}

// Bricks still hidden above the field count as live, so the level cannot be won while some are
// waiting to come down.
std::vector<BrickController*> BrickBreakerLevelController::LiveBricks() const {
  std::vector<BrickController*> out;
  for (const auto& b : _blocks) {
    auto* brick = dynamic_cast<BrickController*>(b.Get());
    if (brick != nullptr && !brick->IsDestroyed && !brick->IsFailed()) out.push_back(brick);
  }
  return out;
}

engine::Vec3 BrickBreakerLevelController::ScreenToField(const engine::Vec2& screen) const {
  engine::Camera* camera = _sceneReferences.Camera.Get();
  if (camera == nullptr) return {0, 0, 0};
  // Distance from the camera to the plane z = 0 for a camera that looks along +z: at z = -10 the
  // depth is 10.
  const float depth = -camera->GetTransform()->GetPosition().z;
  engine::Vec3 p = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  p.z = 0.0f;
  return p;
}

void BrickBreakerLevelController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry != nullptr && registry->SceneLoadingController) {
      registry->SceneLoadingController->OpenScene("MenuScene", false);
    } else {
      engine::SceneManager::LoadScene("MenuScene");
    }
    return;
  }
  // Touches are ignored while balls fly and after the level has ended, so a turn cannot be
  // launched over another.
  if (_state != State::Idle && _state != State::Aiming) return;
  if (engine::Input::TouchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  const engine::Vec3 world = ScreenToField(touch.position);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      // The 0.3 margin keeps the target above the launch height, so a launch always heads upwards
      // and never flat along the ball line.
      if (world.y > BallController::kRestY + 0.3f) {
        Aim(world);
      } else if (_state == State::Aiming) {
        // A finger moved back below the ball line stops aiming without a launch.
        _state = State::Idle;
        if (_sceneReferences.TargetLineDisplayer) _sceneReferences.TargetLineDisplayer->HideTarget();
      }
      break;
    case engine::TouchPhase::Ended:
      // The release does not aim again: Launch uses the target stored by the last Aim.
      if (_state == State::Aiming) Launch();
      break;
    case engine::TouchPhase::Cancelled:
      _state = State::Idle;
      if (_sceneReferences.TargetLineDisplayer) _sceneReferences.TargetLineDisplayer->HideTarget();
      break;
  }
}

void BrickBreakerLevelController::Aim(const engine::Vec3& target) {
  _state = State::Aiming;
  _target = target;
  if (_sceneReferences.TargetLineDisplayer) _sceneReferences.TargetLineDisplayer->ShowTarget(LaunchPosition(), target);
  if (_sceneReferences.HitHelperRotater) _sceneReferences.HitHelperRotater->SetTargetRotateY(target.y);
}

void BrickBreakerLevelController::Launch() {
  if (_sceneReferences.TargetLineDisplayer) _sceneReferences.TargetLineDisplayer->HideTarget();
  const engine::Vec3 d = _target - LaunchPosition();
  // Without balls nothing would ever report back, and a turn that entered Flying could not end.
  if (_balls.empty() || (d.x == 0.0f && d.y == 0.0f)) {
    _state = State::Idle;
    return;
  }
  // State and counters are set before the coroutine starts, because BallReturned ignores balls
  // outside Flying.
  _state = State::Flying;
  _returned = 0;
  _firstReturned = false;
  _launch = StartCoroutine(LaunchBalls({d.x, d.y}));
}

// The direction is taken by value, since the coroutine outlives the temporary passed by Launch.
// The first ball leaves without a wait, so ten balls take 9 * 0.08 = 0.72 s.
engine::Routine BrickBreakerLevelController::LaunchBalls(engine::Vec2 direction) {
  for (std::size_t i = 0; i < _balls.size(); ++i) {
    if (i > 0) co_await engine::WaitForSeconds{kLaunchInterval};
    if (BallController* ball = _balls[i].Get()) ball->StartMovement(direction);
  }
}

void BrickBreakerLevelController::BallReturned(BallController* ball) {
  if (_state != State::Flying) return;
  if (!_firstReturned) {
    _firstReturned = true;
    // The first ball back sets where the next turn starts, held within the field: a ball at 3.1
    // gives 2.8.
    _nextLaunchX = std::clamp(ball->GetTransform()->GetPosition().x, -2.8f, 2.8f);
  }
  // Compared with all balls rather than those launched so far, so an early return during the
  // launch does not end the turn.
  if (++_returned < static_cast<int>(_balls.size())) return;
  EndTurn();
}

void BrickBreakerLevelController::EndTurn() {
  ++_turns;
  // Balls came to rest at different places; they are gathered at the new launch point.
  for (auto& b : _balls) {
    if (b) b->GetTransform()->SetPosition(LaunchPosition());
  }
  if (_state == State::Won || _state == State::Lost) return;
  for (auto& b : _blocks) {
    BlockController* block = b.Get();
    if (block == nullptr) continue;
    engine::Transform* t = block->GetTransform();
    // Moving down only shifts the blocks; a loss arrives later through BrickFailed, when a brick's
    // trigger meets the fail area.
    t->SetPosition(t->GetPosition() - engine::Vec3{0, kCellSize, 0});
    if (auto* brick = dynamic_cast<BrickController*>(block)) brick->StartStep();
  }
  _state = State::Idle;
}

// Wins when no live brick other than the exploding one remains. With two left, the first explosion
// finds the other and returns; the second finds none and ends the level.
void BrickBreakerLevelController::BrickExploded(BrickController* brick) {
  if (_state == State::Won || _state == State::Lost) return;
  // The brick is told it is destroyed only once its explosion has been announced.
  for (BrickController* live : LiveBricks()) {
    if (live != brick) return;
  }
  EndLevel(true);
}

void BrickBreakerLevelController::BrickFailed() {
  // Several bricks of one row may fail together; only the first ends the level.
  if (_state == State::Won || _state == State::Lost) return;
  EndLevel(false);
}

void BrickBreakerLevelController::EndLevel(bool won) {
  // Set first, so that brick and ball events arriving from here on are ignored.
  _state = won ? State::Won : State::Lost;
  _endTime = engine::Time::TimeSinceStart();
  StopCoroutine(_launch);
  for (auto& b : _balls) {
    if (!b) continue;
    b->IsMoving = false;
    if (engine::Rigidbody2D* rb = b->GetRigidbody()) rb->SetVelocity({0, 0});
    b->GetTransform()->SetPosition(LaunchPosition());
  }
  // Raised last, so listeners see the final state, a fixed play time and balls at rest.
  OnLevelEnded.Invoke(won);
}

}  // namespace orvane
