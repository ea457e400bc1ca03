#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Gradient.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/arcade/crowd/CrowdTypes.h"
#include "game/arcade/crowd/SkinConfig.h"
#include "game/profile/SkinTypes.h"

namespace orvane {

class CrowdAIController;
class SkinController;
class UserController;

// One crowd of the crowd runner: its members (a leader and followers, all from the member
// template through the object pool), the course of checkpoints it runs, booster mode and the
// events a level driver listens to. Members call back into it when they join, die, reach a
// checkpoint or touch a pickup; the driver starts, releases and steers it.
//
// Lists refuse duplicates, each pickup is reported once, checkpoint arrivals are ignored while a
// checkpoint switch is under way, and the last death raises only OnAllCrowdDie. The finish 0.5 s
// after the last checkpoint runs only while this crowd still exists. While it prepares (before
// ReleaseCrowd) a newly equipped skin dresses the members.
//
// A course without end gives its checkpoints as it goes: AppendCheckpoints adds them ahead and
// DropCheckpointsBefore forgets those passed; checkpoint indices count from the course's start
// throughout, so they keep rising by one.
class CrowdController : public engine::Component {
 public:
  // Scene values.
  std::string _crowdAIPrefab = "Arcade/Crowd/CrowdAI";
  engine::Gradient _boosterGradient;
  float _verticalSpeedLerpStart = 0.0f;

  int _perRowCrowdAmount = 7;
  float _initializeFollowersOffsetX = 2.0f;
  float _initializeFollowersOffsetZ = 3.0f;
  float _initializeFollowersFirstRowOffsetZ = 0.6f;
  float _initializeFollowersMaxOffsetZ = -69.6f;
  engine::Vec3 _initializeOffset{0, -0.8f, 0};
  float _verticalSpeedLerpFinish = 1000.0f;
  float _evaluateBoosterColorSpeed = 0.5f;
  static constexpr float kBoosterSeconds = 8.0f;
  static constexpr float kArrivalDistance = 2.0f;
  static constexpr float kFinishDelay = 0.5f;

  engine::Event<> OnCrowdJoin;
  engine::Event<> OnCrowdDie;
  engine::Event<> OnAllCrowdDie;
  engine::Event<> OnCrowdLeaderChange;
  engine::Event<> OnCrowdFinishLevel;
  engine::Event<SupportTypes, engine::GameObject*> OnCrowdHitSupport;

  bool IsInBoosterMode = false;
  bool ShouldCrowdMove = false;
  bool IsMoving = false;
  bool IsPreparing = true;
  bool IsInCheckpoint = false;
  std::int32_t CurrentCrowdAmount = 0;
  std::int32_t TotalBoosterModeCount = 0;
  float VerticalSpeedMultiplier = 1.0f;
  engine::Ref<CrowdAIController> CrowdLeader;
  engine::Ref<engine::Transform> CurrentCheckPoint;

  void Awake() override;
  void OnDestroy() override;

  void InitializeCrowd(int initialCrowdAmount, const SkinConfig& skinConfig,
                       const std::vector<engine::Ref<engine::Transform>>& checkpointTransforms);
  void ReleaseCrowd();
  void MoveAI();
  void StopAI();
  void StopCrowd();
  void StartBoosterMode();
  void StopBoosterMode();
  void CalculateVerticalSpeedMultiplier();
  CrowdAIController* GetClosestCrowdAI() const;
  CrowdAIController* GetFrontMostCrowdAI() const;
  void DestroyAllCrowd();
  // Adds checkpoints after the last one (before the crowd reaches it, or the course finishes there).
  void AppendCheckpoints(const std::vector<engine::Ref<engine::Transform>>& checkpointTransforms);
  // Forgets the checkpoints before `checkpointIndex` (at most up to the one the crowd heads for).
  void DropCheckpointsBefore(int checkpointIndex);
  // Returns to the pool the dead lying behind `z`, or fallen below `y` (thrown off the course).
  void DestroyDeadOutside(float z, float y);

  void AddAIToCrowd(CrowdAIController* member);
  void RemoveAIFromCrowd(CrowdAIController* member);
  void ChangeCrowdLeader();
  void ReachCheckpoint(CrowdAIController* member);
  void CollectDiamond(engine::GameObject* diamond);
  void CollectBonus(engine::GameObject* bonus);
  void FinishLevel();

  const std::vector<engine::Ref<CrowdAIController>>& CrowdAIControllers() const { return _crowdAIControllers; }
  const std::vector<engine::Ref<CrowdAIController>>& DieCrowdAIControllers() const { return _dieCrowdAIControllers; }
  // The checkpoints not dropped yet; the first is checkpoint FirstCheckpointIndex() of the course.
  const std::vector<engine::Ref<engine::Transform>>& CheckpointTransforms() const { return _checkpointTransforms; }
  int FirstCheckpointIndex() const { return _droppedCheckpoints; }
  // The course's checkpoint the crowd heads for, counted from the start.
  int CurrentCheckpointIndex() const { return _currentCheckpointIndex; }
  // The colour booster mode offered the members at its last physics step.
  const engine::Color& BoosterColor() const { return _boosterColor; }
  int BoosterSteps() const { return _boosterSteps; }

 private:
  void InitializeVariables(int initialCrowdAmount);
  void InitializeLeader(const SkinConfig& skinConfig);
  void InitializeFollowers(const SkinConfig& skinConfig);
  CrowdAIController* SpawnMember(const engine::Vec3& worldPosition, CrowdTypes type, const SkinConfig& skinConfig);
  engine::Routine BoosterModeRoutine();
  void OnSkinEquipped(SkinTypes previous, SkinTypes current);

  UserController* _userController = nullptr;
  SkinController* _skinController = nullptr;
  int _initialCrowdAmount = 0;
  std::vector<engine::Ref<CrowdAIController>> _crowdAIControllers;
  std::vector<engine::Ref<CrowdAIController>> _dieCrowdAIControllers;
  std::vector<engine::Ref<engine::GameObject>> _collectedDiamonds;
  std::vector<engine::Ref<engine::GameObject>> _collectedBonuses;
  std::vector<engine::Ref<engine::Transform>> _checkpointTransforms;
  int _currentCheckpointIndex = 1;
  int _droppedCheckpoints = 0;
  engine::Coroutine _boosterCoroutine;
  engine::Color _boosterColor{1, 1, 1, 1};
  int _boosterSteps = 0;
  bool _subscribed = false;
};

}  // namespace orvane
