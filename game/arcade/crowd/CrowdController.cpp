/*
 * Spawns a crowd at the first checkpoint, sends it from one checkpoint to the next and sorts its
 * members into the living and the dead. InitializeCrowd comes first, then ReleaseCrowd sets the
 * members moving; their arrivals come in through ReachCheckpoint, which picks the next target or
 * schedules FinishLevel. Loops that call into members run over a copy of the list, because such a
 * call can come back here and add or remove a member. References are tested before use, since the
 * object behind one may be gone.
 */
#include "game/arcade/crowd/CrowdController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoActionExtension.h"
#include "game/core/VexoCoroutineController.h"
#include "game/profile/UserController.h"

namespace orvane {

void CrowdController::Awake() {
  if (ControllerManager* registry = ControllerManager::Instance()) {
    _userController = registry->UserController.Get();
    _skinController = registry->SkinController.Get();
  }
  if (_skinController != nullptr) {
    _skinController->SkinEquipped.Subscribe(this, &CrowdController::OnSkinEquipped);
    // Remembers that the handler was attached, so OnDestroy detaches only what Awake attached.
    _subscribed = true;
  }
  InitializeVariables(0);
}

void CrowdController::OnDestroy() {
  ControllerManager* registry = ControllerManager::Instance();
  SkinController* skins = registry != nullptr ? registry->SkinController.Get() : nullptr;
  // The skin controller is looked up afresh and the cached pointer is only compared, not
  // dereferenced, because that controller may have been destroyed before this crowd.
  if (_subscribed && skins != nullptr && skins == _skinController) {
    skins->SkinEquipped.Unsubscribe(this, &CrowdController::OnSkinEquipped);
  }
  _subscribed = false;
  StopBoosterMode();
}

// Clearing the lists only forgets the members and does not return them to the pool;
// DestroyAllCrowd has to run before this if they are still in the scene.
void CrowdController::InitializeVariables(int initialCrowdAmount) {
  _initialCrowdAmount = std::max(0, initialCrowdAmount);
  IsPreparing = true;
  IsInBoosterMode = false;
  ShouldCrowdMove = false;
  IsMoving = false;
  IsInCheckpoint = false;
  CurrentCrowdAmount = 0;
  TotalBoosterModeCount = 0;
  // Checkpoint 0 is where the crowd spawns, so the first one to head for is 1.
  _currentCheckpointIndex = 1;
  _droppedCheckpoints = 0;
  VerticalSpeedMultiplier = 1.0f;
  _crowdAIControllers.clear();
  _dieCrowdAIControllers.clear();
  _collectedDiamonds.clear();
  _collectedBonuses.clear();
  StopBoosterMode();
}

void CrowdController::InitializeCrowd(int initialCrowdAmount, const SkinConfig& skinConfig,
                                      const std::vector<engine::Ref<engine::Transform>>& checkpointTransforms) {
  InitializeVariables(initialCrowdAmount);
  _checkpointTransforms = checkpointTransforms;
  CurrentCheckPoint = _checkpointTransforms.size() > 1 ? _checkpointTransforms[1] : engine::Ref<engine::Transform>();
  // Both spawn methods read the first checkpoint without testing it, so this check must stay ahead
  // of them. The state is already reset by then, which leaves an empty crowd.
  if (_checkpointTransforms.empty() || _checkpointTransforms.front().Get() == nullptr) {
    engine::Debug::LogError("CrowdController: a crowd needs a start checkpoint; none was given");
    return;
  }
  InitializeLeader(skinConfig);
  InitializeFollowers(skinConfig);
}

CrowdAIController* CrowdController::SpawnMember(const engine::Vec3& worldPosition, CrowdTypes type,
                                                const SkinConfig& skinConfig) {
  engine::GameObject* go =
      engine::ObjectPool::Current().Spawn(_crowdAIPrefab, worldPosition, engine::kQuatIdentity, GetTransform());
  CrowdAIController* member = go != nullptr ? go->GetComponent<CrowdAIController>() : nullptr;
  if (member == nullptr) return nullptr;
  // The member is set up before it joins, so listeners of OnCrowdJoin find it with its role and
  // skin in place.
  member->InitializeCrowdAI(this, type, skinConfig);
  AddAIToCrowd(member);
  return member;
}

void CrowdController::InitializeLeader(const SkinConfig& skinConfig) {
  const engine::Vec3 start = _checkpointTransforms.front()->GetPosition();
  CrowdLeader = SpawnMember(start + _initializeOffset, CrowdTypes::Leader, skinConfig);
}

void CrowdController::InitializeFollowers(const SkinConfig& skinConfig) {
  const engine::Vec3 start = _checkpointTransforms.front()->GetPosition();
  const int perRow = std::max(1, _perRowCrowdAmount);
  // Rounds up so that a partly filled last row counts. With 10 members and 7 per row there are 2
  // rows, of 7 and 3; one place in the first is the leader's, which leaves 9 followers and a total
  // of 10. An amount of 0 gives no rows and a leader alone.
  const int rows = static_cast<int>(std::ceil(static_cast<float>(_initialCrowdAmount) / static_cast<float>(perRow)));
  for (int i = 1; i <= rows; ++i) {
    const int n = std::min(perRow, _initialCrowdAmount - perRow * (i - 1));
    if (n <= 0) continue;
    for (int j = 0; j < n; ++j) {
      if (i == 1 && j == n / 2) continue;  // the leader's place
      const float depth =
          i == 1 ? _initializeFollowersFirstRowOffsetZ : _initializeFollowersOffsetZ * static_cast<float>(i - 1);
      // Centres the row on x = 0: 3 members spaced 2 apart stand at -2, 0 and 2. Rows lie 0.6, 3,
      // 6 and so on behind the start, but no further back than the limit: from z = -65 the third
      // row would be at -71 and is held at -69.6. The random shift comes after the limit, so it
      // can pass it by up to 0.6.
      const engine::Vec3 position{
          _initializeFollowersOffsetX * static_cast<float>(n - 1) * -0.5f +
              _initializeFollowersOffsetX * static_cast<float>(j),
          start.y, std::max(start.z - depth, _initializeFollowersMaxOffsetZ) + engine::Random::Range(-0.6f, 0.6f)};
      SpawnMember(position + _initializeOffset, CrowdTypes::Follower, skinConfig);
    }
  }
}

void CrowdController::ReleaseCrowd() {
  IsPreparing = false;
  ShouldCrowdMove = true;
  // All members are released before MoveAI gives the first of them a target.
  const auto members = _crowdAIControllers;
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) m->ReleaseAI();
  }
  MoveAI();
}

void CrowdController::MoveAI() {
  IsMoving = true;
  const auto members = _crowdAIControllers;
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) m->MoveAI(CurrentCheckPoint.Get());
  }
}

void CrowdController::StopAI() {
  IsMoving = false;
  const auto members = _crowdAIControllers;
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) m->StopAI();
  }
}

// Only lowers the flag; the agents and IsMoving stay as they are, unlike in StopAI.
void CrowdController::StopCrowd() { ShouldCrowdMove = false; }

void CrowdController::StartBoosterMode() {
  // Ends a running booster first, so a second start gives a full 8 seconds and two routines never
  // colour the members at once. It also clears IsInBoosterMode, so the flag has to be set after
  // it.
  StopBoosterMode();
  IsInBoosterMode = true;
  ++TotalBoosterModeCount;
  _boosterSteps = 0;
  _boosterCoroutine = StartCoroutine(BoosterModeRoutine());
}

void CrowdController::StopBoosterMode() {
  if (_boosterCoroutine) StopCoroutine(_boosterCoroutine);
  _boosterCoroutine.Reset();
  IsInBoosterMode = false;
}

engine::Routine CrowdController::BoosterModeRoutine() {
  float t = 0.0f;
  float e = 0.0f;
  do {
    _boosterColor = _boosterGradient.Evaluate(e);
    // The list is read again at each step, so a member that joins during the booster is coloured
    // too.
    const auto members = _crowdAIControllers;
    for (const auto& ref : members) {
      if (CrowdAIController* m = ref.Get()) m->ChangeMaterialColor(_boosterColor);
    }
    ++_boosterSteps;
    t += engine::Time::FixedDeltaTime();
    // Wraps the gradient position into 0 to 1. At speed 0.5 the colours repeat every 2 seconds: t
    // = 3 gives 1.5, which wraps to 0.5.
    e = std::fmod(t * _evaluateBoosterColorSpeed, 1.0f);
    co_await engine::WaitForFixedUpdate{};
  } while (t < kBoosterSeconds - 1e-4f);
  IsInBoosterMode = false;
  // Drops the handle of the finished routine, so a later StopBoosterMode has nothing to stop.
  _boosterCoroutine.Reset();
}

void CrowdController::CalculateVerticalSpeedMultiplier() {
  // Booster mode replaces the course progress with a fixed value instead of adding to it.
  if (IsInBoosterMode) {
    VerticalSpeedMultiplier = 1.25f;
    return;
  }
  CrowdAIController* leader = CrowdLeader.Get();
  const float z = leader != nullptr ? leader->GetTransform()->GetPosition().z : _verticalSpeedLerpStart;
  const float span = _verticalSpeedLerpFinish - _verticalSpeedLerpStart;
  // Progress is held between 0 and 1, so the multiplier runs from 1 to 1.5: between 0 and 1000, z
  // = 400 gives 1.2. An empty span counts as no progress, which avoids a division by zero, and a
  // missing leader counts as standing at the start.
  const float t = span != 0.0f ? std::clamp((z - _verticalSpeedLerpStart) / span, 0.0f, 1.0f) : 0.0f;
  VerticalSpeedMultiplier = 1.0f + 0.5f * t;
}

CrowdAIController* CrowdController::GetClosestCrowdAI() const {
  CrowdAIController* leader = CrowdLeader.Get();
  if (leader == nullptr) return nullptr;
  const engine::Vec3 from = leader->GetTransform()->GetPosition();
  CrowdAIController* closest = nullptr;
  float best = 0.0f;
  // Goes from the newest member back and replaces the best only on a strictly smaller distance, so
  // of two equally near members the later one to join wins. Squared distances keep the same order
  // without a root.
  for (auto it = _crowdAIControllers.rbegin(); it != _crowdAIControllers.rend(); ++it) {
    CrowdAIController* m = it->Get();
    if (m == nullptr || !m->GetGameObject()->ActiveInHierarchy()) continue;
    const engine::Vec3 d = m->GetTransform()->GetPosition() - from;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (closest == nullptr || distance < best) {
      closest = m;
      best = distance;
    }
  }
  return closest;
}

CrowdAIController* CrowdController::GetFrontMostCrowdAI() const {
  CrowdAIController* front = nullptr;
  float bestZ = 0.0f;
  for (const auto& ref : _crowdAIControllers) {
    CrowdAIController* m = ref.Get();
    if (m == nullptr) continue;
    const float z = m->GetTransform()->GetPosition().z;
    // The first member found is taken whatever its z, since positions can be negative. On a tie
    // the earlier one to join stays in front.
    if (front == nullptr || z > bestZ) {
      front = m;
      bestZ = z;
    }
  }
  return front;
}

void CrowdController::DestroyAllCrowd() {
  // Both lists are copied before anything is destroyed, so a living member that moves to the dead
  // list on the way is not destroyed a second time.
  const auto living = _crowdAIControllers;
  const auto dead = _dieCrowdAIControllers;
  for (const auto& ref : living) {
    if (CrowdAIController* m = ref.Get()) m->DestroyAI();
  }
  for (const auto& ref : dead) {
    if (CrowdAIController* m = ref.Get()) m->DestroyAI();
  }
}

void CrowdController::AppendCheckpoints(const std::vector<engine::Ref<engine::Transform>>& checkpointTransforms) {
  // CurrentCheckPoint is left alone; the added ones come into play when ReachCheckpoint advances.
  _checkpointTransforms.insert(_checkpointTransforms.end(), checkpointTransforms.begin(), checkpointTransforms.end());
}

void CrowdController::DropCheckpointsBefore(int checkpointIndex) {
  // Turns a course index into a number of entries to erase, never past the current target. Heading
  // for 5 with 2 already dropped, a call with 9 erases 3, and checkpoint 5 becomes the first in
  // the list.
  const int drop = std::min(checkpointIndex, _currentCheckpointIndex) - _droppedCheckpoints;
  if (drop <= 0) return;
  const int n = std::min(drop, static_cast<int>(_checkpointTransforms.size()));
  _checkpointTransforms.erase(_checkpointTransforms.begin(), _checkpointTransforms.begin() + n);
  _droppedCheckpoints += n;
}

void CrowdController::DestroyDeadOutside(float z, float y) {
  std::vector<engine::Ref<CrowdAIController>> behind;
  // Entries leave the list first and are destroyed afterwards, because DestroyAI must not reach
  // the list while it is being compacted. References to vanished members are dropped as well.
  std::erase_if(_dieCrowdAIControllers, [&](const engine::Ref<CrowdAIController>& ref) {
    CrowdAIController* m = ref.Get();
    if (m == nullptr) return true;
    const engine::Vec3 p = m->GetTransform()->GetPosition();
    if (p.z >= z && p.y >= y) return false;
    behind.push_back(ref);
    return true;
  });
  for (const auto& ref : behind) {
    if (CrowdAIController* m = ref.Get()) m->DestroyAI();
  }
}

void CrowdController::AddAIToCrowd(CrowdAIController* member) {
  if (member == nullptr) return;
  for (const auto& ref : _crowdAIControllers) {
    if (ref.Get() == member) return;
  }
  _crowdAIControllers.emplace_back(member);
  // Counted before the event, so listeners read the new amount.
  ++CurrentCrowdAmount;
  VexoActionExtension::SafeInvoke(OnCrowdJoin);
}

void CrowdController::RemoveAIFromCrowd(CrowdAIController* member) {
  auto it = std::find_if(_crowdAIControllers.begin(), _crowdAIControllers.end(),
                         [member](const engine::Ref<CrowdAIController>& r) { return r.Get() == member; });
  // The null test matters even after a match: searching for null would find a reference whose
  // member is gone.
  if (member == nullptr || it == _crowdAIControllers.end()) return;
  _crowdAIControllers.erase(it);
  _dieCrowdAIControllers.emplace_back(member);
  --CurrentCrowdAmount;
  if (_crowdAIControllers.empty()) {
    VexoActionExtension::SafeInvoke(OnAllCrowdDie);
  } else {
    VexoActionExtension::SafeInvoke(OnCrowdDie);
  }
}

void CrowdController::ChangeCrowdLeader() {
  if (CurrentCrowdAmount <= 0) return;
  CrowdAIController* front = GetFrontMostCrowdAI();
  if (front == nullptr) return;
  // Picks the member furthest along the course, which may already be the leader. A previous leader
  // is not given another role here.
  CrowdLeader = front;
  front->SetAsLeader(false);
  // A stopped crowd stays stopped; only a moving one sends its new leader on at once.
  if (IsMoving) front->MoveAI(CurrentCheckPoint.Get());
  VexoActionExtension::SafeInvoke(OnCrowdLeaderChange);
}

void CrowdController::ReachCheckpoint(CrowdAIController* /*member*/) {
  // The first arrival switches the whole crowd; the flag turns away the others until the switch
  // ends.
  if (IsInCheckpoint) return;
  IsInCheckpoint = true;
  ++_currentCheckpointIndex;
  // Converts the course index to a place in the shortened list. With 4 dropped and 3 held,
  // reaching 5 makes the index 6 and the place 2, the last one; reaching 6 gives 3, which is past
  // the end and finishes the course.
  const int next = _currentCheckpointIndex - _droppedCheckpoints;
  if (next >= static_cast<int>(_checkpointTransforms.size())) {
    // The crowd may be gone by then (the scene left): the finish runs only on a live crowd.
    VexoCoroutineController::DoAfterGivenTime(kFinishDelay, [self = engine::Ref<CrowdController>(this)] {
      if (CrowdController* crowd = self.Get()) crowd->FinishLevel();
    });
    // IsInCheckpoint stays set here, so further arrivals cannot schedule a second finish.
    return;
  }
  CurrentCheckPoint = _checkpointTransforms[static_cast<std::size_t>(next)];
  const auto members = _crowdAIControllers;
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) m->ReachCheckpoint();
  }
  // A second pass, so that every member has handled the arrival before any is sent on. References
  // are tested again because the first pass may have removed one.
  for (const auto& ref : members) {
    CrowdAIController* m = ref.Get();
    if (m == nullptr) continue;
    m->MoveCheckpoint();
    if (IsMoving) m->MoveAI(CurrentCheckPoint.Get());
  }
  IsInCheckpoint = false;
}

void CrowdController::CollectDiamond(engine::GameObject* diamond) {
  // A pickup destroyed in this frame is not reported again.
  if (!engine::IsAlive(diamond)) return;
  std::erase_if(_collectedDiamonds, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
  for (const auto& ref : _collectedDiamonds) {
    if (ref.Get() == diamond) return;
  }
  // Recorded before the event, so a touch reported while listeners run is already known. The entry
  // lasts while the object exists or until InitializeVariables clears the list.
  _collectedDiamonds.emplace_back(diamond);
  VexoActionExtension::SafeInvoke(OnCrowdHitSupport, SupportTypes::Diamond, diamond);
}

void CrowdController::CollectBonus(engine::GameObject* bonus) {
  if (!engine::IsAlive(bonus)) return;
  // Forgets vanished pickups first, which keeps the search below short on a long course.
  std::erase_if(_collectedBonuses, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
  for (const auto& ref : _collectedBonuses) {
    if (ref.Get() == bonus) return;
  }
  _collectedBonuses.emplace_back(bonus);
  VexoActionExtension::SafeInvoke(OnCrowdHitSupport, SupportTypes::Bonus, bonus);
}

void CrowdController::FinishLevel() {
  const auto members = _crowdAIControllers;
  // The living start to dance before listeners hear of the finish; the dead are left out.
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) m->DanceAI();
  }
  VexoActionExtension::SafeInvoke(OnCrowdFinishLevel);
}

void CrowdController::OnSkinEquipped(SkinTypes /*previous*/, SkinTypes current) {
  if (!IsPreparing || _skinController == nullptr) return;
  const SkinConfig* config = _skinController->GetAppropriateSkinConfigFromSkinType(current);
  if (config == nullptr) return;
  const auto members = _crowdAIControllers;
  for (const auto& ref : members) {
    if (CrowdAIController* m = ref.Get()) {
      m->BindSkin(*config);
      // Runs after BindSkin, so the member's own variables are set up again with the new skin in
      // place.
      m->InitializeVariables();
    }
  }
}

}  // namespace orvane
