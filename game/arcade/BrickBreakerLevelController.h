#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/arcade/BallController.h"
#include "game/arcade/BlockController.h"
#include "game/arcade/BlockPrefabController.h"
#include "game/arcade/BrickController.h"
#include "game/arcade/BrickLevels.h"
#include "game/arcade/HitHelperRotater.h"
#include "game/arcade/TargetLineDisplayer.h"

namespace orvane {

// Plays the brick breaker's levels on its scene. A turn: a held touch above the ball line aims
// (the aiming line and the aid follow the finger), the release launches every ball 0.08 s apart
// towards the touch; when all are back, every block moves down one row and every brick takes its
// step (the lockable ones flip their lock). Destroying every brick wins the level; a brick reaching
// the "FailArea" loses it. Blocks come from the level's layout through the block templates; a
// block without a template is logged and skipped. The back key leads to the menu.
class BrickBreakerLevelController : public engine::Component {
 public:
  struct SceneReferences {
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::Transform> BlockContainer;
    engine::Ref<orvane::BlockPrefabController> BlockPrefabController;
    engine::Ref<orvane::TargetLineDisplayer> TargetLineDisplayer;
    engine::Ref<orvane::HitHelperRotater> HitHelperRotater;
    std::string BallPrefab;
  };
  void SetSceneReferences(SceneReferences references) {
    AssignSceneReferences(_sceneReferences, std::move(references));
  }

  enum class State { Idle, Aiming, Flying, Won, Lost };

  static constexpr float kCellSize = 0.9f;
  static constexpr float kFirstColumnX = -2.7f;
  static constexpr float kTopRowY = 4.0f;
  static constexpr float kLaunchInterval = 0.08f;

  // Raised when a level ends: won or lost.
  engine::Event<bool> OnLevelEnded;

  void Start() override;
  void Update() override;

  // Clears the field and sets up level `id` of the loaded levels; false when there is none.
  bool StartLevel(std::int32_t id);
  // The levels in use (the shipped file unless a test gave others before Start).
  void SetLevels(BrickLevels levels) {
    _levels = std::move(levels);
    _levelsGiven = true;
  }
  const BrickLevels& Levels() const { return _levels; }

  State GetState() const { return _state; }
  std::int32_t LevelId() const { return _levelId; }
  int Turns() const { return _turns; }
  int BallCount() const { return static_cast<int>(_balls.size()); }
  double PlaySeconds() const;
  const std::vector<engine::Ref<BlockController>>& Blocks() const { return _blocks; }
  std::vector<BrickController*> LiveBricks() const;
  BallController* Ball(int index) const { return _balls.at(index).Get(); }
  engine::Vec3 LaunchPosition() const;
  // The world position under a screen point, on the play field's plane.
  engine::Vec3 ScreenToField(const engine::Vec2& screen) const;

 private:
  void ClearField();
  void SpawnBlock(const BlockDTO& dto, std::int32_t purpleLimit);
  void Aim(const engine::Vec3& target);
  void Launch();
  engine::Routine LaunchBalls(engine::Vec2 direction);
  void BallReturned(BallController* ball);
  void EndTurn();
  void BrickExploded(BrickController* brick);
  void BrickFailed();
  void EndLevel(bool won);

  SceneReferences _sceneReferences;
  BrickLevels _levels;
  bool _levelsGiven = false;
  State _state = State::Idle;
  std::int32_t _levelId = 0;
  int _turns = 0;
  int _returned = 0;
  bool _firstReturned = false;
  float _nextLaunchX = 0.0f;
  engine::Vec3 _target{0};
  double _startTime = 0.0;
  double _endTime = -1.0;
  std::vector<engine::Ref<BlockController>> _blocks;
  std::vector<engine::Ref<BallController>> _balls;
  engine::Coroutine _launch;
};

}  // namespace orvane
