#include "game/arcade/crowd/CrowdRunLevelController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/mesh/PrimitiveMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/EventSystem.h"
#include "game/arcade/InfinityLevelEndPopupArgs.h"
#include "game/arcade/crowd/Bonus.h"
#include "game/arcade/crowd/CrowdAIController.h"
#include "game/arcade/crowd/CrowdController.h"
#include "game/arcade/crowd/CrowdHazardGate.h"
#include "game/arcade/crowd/CrowdRunnerUi.h"
#include "game/arcade/crowd/Diamond.h"
#include "game/arcade/crowd/FinishLine.h"
#include "game/arcade/crowd/RotateCountText.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/TrafficController.h"
#include "game/arcade/crowd/VagabondGroup.h"
#include "game/core/ControllerManager.h"
#include "game/core/PopupController.h"
#include "game/core/SceneLoadingController.h"
#include "game/core/SessionDataController.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {

const SkinConfig& EquippedConfig() {
  static const SkinConfig fallback = [] {
    SkinConfig c;
    c.SkinType = SkinTypes::Skin1;
    c.SkinPrefabName = "Skin1Model";
    return c;
  }();
  ControllerManager* registry = ControllerManager::Instance();
  SkinController* skins = registry != nullptr ? registry->SkinController.Get() : nullptr;
  UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
  if (skins == nullptr || user == nullptr) return fallback;
  const SkinConfig* config = skins->GetAppropriateSkinConfigFromSkinType(user->GetEquippedSkinType());
  return config != nullptr ? *config : fallback;
}

}  // namespace

namespace {
constexpr int kMemberLayers[] = {CrowdLayers::kLeader, CrowdLayers::kFollower, CrowdLayers::kVagabond,
                                 CrowdLayers::kDead};
}  // namespace

void CrowdRunLevelController::Awake() {
  _courses = CrowdCourses::LoadShipped();
  // Members do not push each other or the dead about (cars and the floor they meet). The puzzle
  // board uses some of these layers too, so the matrix is put back when the run's scene goes.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  _savedLayerPairs.clear();
  for (int a : kMemberLayers) {
    for (int b : kMemberLayers) {
      if (b < a || (a == CrowdLayers::kDead && b == CrowdLayers::kDead)) continue;
      _savedLayerPairs.push_back({a, b, physics.GetIgnoreLayerCollision(a, b)});
      physics.IgnoreLayerCollision(a, b, true);
    }
  }
  // The living stand where their agents put them, so only the dead meet the floor.
  for (int a : {CrowdLayers::kLeader, CrowdLayers::kFollower, CrowdLayers::kVagabond}) {
    _savedLayerPairs.push_back({a, CrowdLayers::kGround, physics.GetIgnoreLayerCollision(a, CrowdLayers::kGround)});
    physics.IgnoreLayerCollision(a, CrowdLayers::kGround, true);
  }
}

void CrowdRunLevelController::Start() {
  if (CrowdController* crowd = Crowd()) {
    crowd->OnCrowdHitSupport.Subscribe(this, &CrowdRunLevelController::HandleHitSupport);
    crowd->OnCrowdFinishLevel.Subscribe(this, &CrowdRunLevelController::HandleFinish);
    crowd->OnAllCrowdDie.Subscribe(this, &CrowdRunLevelController::HandleAllDie);
    crowd->OnCrowdLeaderChange.Subscribe(this, &CrowdRunLevelController::HandleLeaderChange);
    crowd->OnCrowdJoin.Subscribe(this, &CrowdRunLevelController::HandleCrowdCount);
    crowd->OnCrowdDie.Subscribe(this, &CrowdRunLevelController::HandleCrowdCount);
  }
  ControllerManager* registry = ControllerManager::Instance();
  const SessionDataController* session = registry != nullptr ? registry->SessionDataController.Get() : nullptr;
  if (_state == State::Idle && session != nullptr && session->CrowdRunnerEndless) {
    StartEndlessCourse();
  } else if (_state == State::Idle && !_courses.courses.empty()) {
    StartCourse(_courses.courses.front().id);
  }
  // Once the indicator it stands on is shown.
  if (NicknameDisplayer* nickname = GetNickname()) {
    const UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
    if (user != nullptr) nickname->InitUser(user->GetNickname(), user->GetCountryCode());
  }
}

void CrowdRunLevelController::OnDestroy() {
  if (engine::PhysicsWorld* physics = engine::PhysicsWorld::FindCurrent()) {
    for (const LayerPair& pair : _savedLayerPairs) physics->IgnoreLayerCollision(pair.a, pair.b, pair.ignored);
  }
  _savedLayerPairs.clear();
  if (CrowdController* crowd = Crowd()) {
    crowd->OnCrowdHitSupport.Unsubscribe(this, &CrowdRunLevelController::HandleHitSupport);
    crowd->OnCrowdFinishLevel.Unsubscribe(this, &CrowdRunLevelController::HandleFinish);
    crowd->OnAllCrowdDie.Unsubscribe(this, &CrowdRunLevelController::HandleAllDie);
    crowd->OnCrowdLeaderChange.Unsubscribe(this, &CrowdRunLevelController::HandleLeaderChange);
    crowd->OnCrowdJoin.Unsubscribe(this, &CrowdRunLevelController::HandleCrowdCount);
    crowd->OnCrowdDie.Unsubscribe(this, &CrowdRunLevelController::HandleCrowdCount);
  }
}

engine::GameObject* CrowdRunLevelController::CourseObject(const std::string& name, const engine::Vec3& position) {
  engine::GameObject* go = engine::GameObject::Create(name, _sceneReferences.CourseRoot.Get());
  go->GetTransform()->SetPosition(position);
  _courseObjects.emplace_back(go);
  return go;
}

void CrowdRunLevelController::ClearCourse() {
  if (CrowdController* crowd = Crowd()) {
    crowd->StopBoosterMode();
    crowd->StopCrowd();
    crowd->DestroyAllCrowd();
  }
  if (TrafficController* traffic = Traffic()) {
    traffic->StopCarSpawn();
    traffic->DestroyCars();
  }
  for (const auto& ref : _rings) {
    if (VagabondGroup* ring = ref.Get()) ring->DestroyVagabondGroup();
  }
  if (FinishLine* line = _finishLine.Get()) line->DestroyFinishLine();
  for (const auto& ref : _courseObjects) {
    if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
  }
  for (const auto& list : {&_diamonds, &_bonuses}) {
    for (const auto& ref : *list) {
      if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
    }
  }
  _rings.clear();
  _diamonds.clear();
  _bonuses.clear();
  _courseObjects.clear();
  _checkpoints.clear();
  _finishLine = nullptr;
}

bool CrowdRunLevelController::StartNextCourse() {
  const auto& list = _courses.courses;
  if (list.empty()) return false;
  std::size_t next = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == _courseId) next = (i + 1) % list.size();
  }
  return StartCourse(list[next].id);
}

CrowdCourse CrowdRunLevelController::EndlessCourse() const {
  CrowdCourse endless;
  if (_courses.courses.empty()) return endless;
  const CrowdCourse& pattern = _courses.courses.front();
  endless.id = pattern.id;
  endless.crowd = pattern.crowd;
  const float first = pattern.checkpoints.front().z;
  const float length = pattern.checkpoints.back().z - first;
  // The floor reaches this far; every repeat must lie on it.
  const float last = std::max(_courses.FarthestZ(), CrowdCourses::kLongestZ);
  endless.checkpoints.push_back(pattern.checkpoints.front());
  for (int k = 0; length > 0.0f && pattern.checkpoints.back().z + k * length <= last; ++k) {
    const float shift = k * length;
    for (std::size_t i = 1; i < pattern.checkpoints.size(); ++i) {
      endless.checkpoints.push_back({pattern.checkpoints[i].x, pattern.checkpoints[i].z + shift});
    }
    for (CrowdCourseRing r : pattern.rings) {
      r.z += shift;
      endless.rings.push_back(r);
    }
    const float faster = 1.0f + kEndlessTrafficStep * static_cast<float>(k);
    for (CrowdCourseLane lane : pattern.lanes) {
      lane.z += shift;
      lane.minSpeed *= faster;
      lane.maxSpeed *= faster;
      lane.minWait /= faster;
      lane.maxWait /= faster;
      endless.lanes.push_back(lane);
    }
    for (CrowdCoursePoint p : pattern.diamonds) endless.diamonds.push_back({p.x, p.z + shift});
    for (CrowdCoursePoint p : pattern.bonuses) endless.bonuses.push_back({p.x, p.z + shift});
  }
  endless.finish = endless.checkpoints.back().z;
  return endless;
}

bool CrowdRunLevelController::StartEndlessCourse() {
  if (_courses.courses.empty() || Crowd() == nullptr) {
    engine::Debug::LogError("CrowdRunLevelController: there is no course to repeat for the endless run");
    return false;
  }
  _endlessCourse = EndlessCourse();
  _endless = true;
  return LayOutCourse(_endlessCourse);
}

bool CrowdRunLevelController::StartCourse(std::int32_t courseId) {
  const CrowdCourse* found = _courses.Find(courseId);
  if (found == nullptr || Crowd() == nullptr) {
    engine::Debug::LogError("CrowdRunLevelController: there is no course " + std::to_string(courseId) + " to play");
    return false;
  }
  _endless = false;
  return LayOutCourse(*found);
}

bool CrowdRunLevelController::LayOutCourse(const CrowdCourse& layout) {
  const CrowdCourse* course = &layout;
  CrowdController* crowd = Crowd();
  ClearCourse();
  _courseId = course->id;
  _collectedDiamonds = 0;
  _collectedBonuses = 0;
  _finishCount = 0;
  _runSeconds = 0.0;
  const SkinConfig& skin = EquippedConfig();

  for (std::size_t i = 0; i < course->checkpoints.size(); ++i) {
    const CrowdCoursePoint& p = course->checkpoints[i];
    engine::GameObject* cp = CourseObject("Checkpoint" + std::to_string(i), {p.x, CrowdCourses::kCheckpointY, p.z});
    _checkpoints.emplace_back(cp->GetTransform());
  }
  std::vector<TrafficLineConfig> lines;
  for (std::size_t i = 0; i < course->lanes.size(); ++i) {
    const CrowdCourseLane& lane = course->lanes[i];
    const float side = lane.fromLeft ? -1.0f : 1.0f;
    TrafficLineConfig line;
    line.LineFrom = CourseObject("LaneFrom" + std::to_string(i), {side * TrafficController::kLaneEnd, kLaneY, lane.z})
                        ->GetTransform();
    line.LineTo = CourseObject("LaneTo" + std::to_string(i), {-side * TrafficController::kLaneEnd, kLaneY, lane.z})
                      ->GetTransform();
    // The road the lane's cars drive on, across the course.
    engine::GameObject* road = CourseObject("LaneRoad" + std::to_string(i), {0, 0.01f, lane.z});
    road->AddComponent<engine::MeshFilter>()->SetMesh(
        std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Box({2.0f * TrafficController::kLaneEnd, 0.02f, 4.4f})));
    road->AddComponent<engine::MeshRenderer>()->SetColor(engine::Color::FromBytes(55, 58, 66));
    line.LineMinSpeed = lane.minSpeed;
    line.LineMaxSpeed = lane.maxSpeed;
    line.LineMinSpawnOffset = lane.minWait;
    line.LineMaxSpawnOffset = lane.maxWait;
    lines.push_back(line);
  }
  if (TrafficController* traffic = Traffic()) {
    traffic->StopCarSpawn();
    traffic->SetLines(std::move(lines));
  }
  for (const CrowdCoursePoint& p : course->diamonds) {
    if (engine::GameObject* go = engine::Resources::Instantiate(kDiamondPrefab, {p.x, 1.0f, p.z}, engine::kQuatIdentity,
                                                                _sceneReferences.CourseRoot.Get())) {
      _diamonds.emplace_back(go);
    }
  }
  for (const CrowdCoursePoint& p : course->bonuses) {
    if (engine::GameObject* go = engine::Resources::Instantiate(kBonusPrefab, {p.x, 1.0f, p.z}, engine::kQuatIdentity,
                                                                _sceneReferences.CourseRoot.Get())) {
      _bonuses.emplace_back(go);
    }
  }
  _hazardGate = BuildCrowdHazardGate(CrowdHazardGate::Shipped(), _sceneReferences.CourseRoot.Get());
  _courseObjects.emplace_back(_hazardGate.Get());
  if (engine::GameObject* go = _endless ? nullptr
                                        : engine::ObjectPool::Current().Spawn(kFinishLinePrefab, {0, 0, course->finish},
                                                                              engine::kQuatIdentity, GetTransform())) {
    _finishLine = go->GetComponent<FinishLine>();
    if (FinishLine* line = _finishLine.Get()) line->InitializeFinishLine(engine::Color(1, 1, 1, 1));
  }

  crowd->InitializeCrowd(course->crowd, skin, _checkpoints);
  for (const CrowdCourseRing& r : course->rings) {
    engine::GameObject* go = engine::ObjectPool::Current().Spawn(
        kVagabondGroupPrefab, {r.x, 0, r.z}, engine::kQuatIdentity, _sceneReferences.CourseRoot.Get());
    VagabondGroup* ring = go != nullptr ? go->GetComponent<VagabondGroup>() : nullptr;
    if (ring == nullptr) continue;
    ring->InitializeVagabondGroup({r.x, 0, r.z}, r.count);
    for (const auto& ref : ring->GetVagabondGroupList()) {
      if (CrowdAIController* vagabond = ref.Get()) vagabond->InitializeCrowdAI(crowd, CrowdTypes::Vagabond, skin);
    }
    _rings.emplace_back(ring);
  }
  _ringJoined.assign(_rings.size(), false);
  _startZ = course->checkpoints.front().z;
  _state = State::Waiting;
  ShowHud();
  return true;
}

void CrowdRunLevelController::ShowHud() {
  const CrowdCourse* course = CurrentCourse();
  if (course == nullptr) return;
  if (GameProgressBarUI* bar = GetGameProgress()) bar->ShowGameProgressUI(course->id);
  if (LevelProgressBarUI* bar = GetLevelProgress()) {
    bar->StartLevelProgress(course->id, std::max(1.0f, course->finish - _startZ), kIndicatorColor);
  }
  CrowdController* crowd = Crowd();
  CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator(); indicator != nullptr && leader != nullptr) {
    indicator->StartLeaderIndicator(leader->GetTransform(), crowd->CurrentCrowdAmount, kIndicatorColor);
  }
}

void CrowdRunLevelController::HandleLeaderChange() {
  CrowdController* crowd = Crowd();
  CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
  LeaderIndicatorBarUI* indicator = GetLeaderIndicator();
  if (indicator == nullptr || leader == nullptr) return;
  indicator->ChangeReferenceTransform(leader->GetTransform());
  indicator->SetCrowdAmount(crowd->CurrentCrowdAmount);
}

void CrowdRunLevelController::HandleCrowdCount() {
  CrowdController* crowd = Crowd();
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator(); indicator != nullptr && crowd != nullptr) {
    indicator->SetCrowdAmount(crowd->CurrentCrowdAmount);
  }
}

void CrowdRunLevelController::ShowJoinedRings() {
  const CrowdCourse* course = CurrentCourse();
  if (course == nullptr) return;
  for (std::size_t i = 0; i < _rings.size() && i < _ringJoined.size() && i < course->rings.size(); ++i) {
    const VagabondGroup* ring = _rings[i].Get();
    if (_ringJoined[i] || ring == nullptr || !ring->IsDestroyed()) continue;
    _ringJoined[i] = true;
    // The text stands in a plane across the course at the ring's depth.
    const CrowdCourseRing& r = course->rings[i];
    engine::GameObject* anchor = CourseObject("CountTextAnchor" + std::to_string(i), {0, 0, r.z});
    if (engine::GameObject* go = engine::ObjectPool::Current().Spawn(CrowdRunnerUi::kRotateCountTextPrefab, {0, 0, r.z},
                                                                     engine::kQuatIdentity, anchor->GetTransform())) {
      if (RotateCountText* text = go->GetComponent<RotateCountText>()) text->Init(r.count, {r.x, kCountTextHeight});
    }
  }
}

void CrowdRunLevelController::ReleaseRun() {
  if (_state != State::Waiting) return;
  _state = State::Running;
  if (CrowdController* crowd = Crowd()) crowd->ReleaseCrowd();
  if (TrafficController* traffic = Traffic()) traffic->StartCarSpawn();
}

void CrowdRunLevelController::Steer(float dragPixels) {
  CrowdController* crowd = Crowd();
  CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
  if (leader == nullptr || leader->IsDead()) return;
  const float dt = std::max(engine::Time::DeltaTime(), 1e-4f);
  const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
  const float speed = std::clamp(dragPixels / width * kSteerWorldPerScreen / dt, -kMaxSteerSpeed, kMaxSteerSpeed);
  leader->SetVelocityX(speed);
  leader->_leaderDesiredRotationY = std::clamp(speed * kSteerYawPerSpeed, -kMaxSteerYaw, kMaxSteerYaw);
}

void CrowdRunLevelController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry != nullptr && registry->SceneLoadingController) {
      registry->SceneLoadingController->OpenScene("MenuScene", false);
    } else {
      engine::SceneManager::LoadScene("MenuScene");
    }
    return;
  }
  // A touch on the interface (the skin shop's button, the shop itself) is not the player's run.
  const bool touching =
      engine::Input::TouchCount() > 0 &&
      !engine::EventSystem::Current().IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
  if (_state == State::Waiting && touching && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
    ReleaseRun();
  if (_state != State::Running) return;
  _runSeconds += engine::Time::DeltaTime();
  ShowJoinedRings();
  if (LevelProgressBarUI* bar = GetLevelProgress()) {
    CrowdController* leaderCrowd = Crowd();
    if (CrowdAIController* leader = leaderCrowd != nullptr ? leaderCrowd->CrowdLeader.Get() : nullptr) {
      bar->SetTargetProgress(leader->GetTransform()->GetPosition().z - _startZ);
    }
  }
  bool steered = false;
  if (touching) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
      Steer(touch.deltaPosition.x);
      steered = true;
    }
  }
  if (!steered && _steeredLastFrame) Steer(0.0f);
  _steeredLastFrame = steered;
  CrowdController* crowd = Crowd();
  if (crowd == nullptr) return;
  for (const auto& ref : crowd->CrowdAIControllers()) {
    if (CrowdAIController* m = ref.Get()) m->RotateAI();
  }
  crowd->CalculateVerticalSpeedMultiplier();
  if (_endless && !_checkpoints.empty() &&
      crowd->CurrentCheckpointIndex() >= static_cast<int>(_checkpoints.size()) - 1) {
    engine::Debug::LogWarning("CrowdRunLevelController: the endless crowd stands at the floor's last checkpoint");
    if (CrowdController* stopped = Crowd()) stopped->StopCrowd();
    _state = State::Lost;
    EndEndlessRun();
  }
}

void CrowdRunLevelController::EndEndlessRun() {
  if (TrafficController* traffic = Traffic()) traffic->StopCarSpawn();
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator()) indicator->StopLeaderIndicator();
  OnRunEnded.Invoke(false);
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  if (UserController* user = registry->UserController.Get();
      user != nullptr && _collectedDiamonds > user->GetUserHighScore()) {
    user->SetUserHighScore(_collectedDiamonds);
  }
  if (PopupController* popups = registry->PopupController.Get()) {
    popups->ShowInfinityLevelEndPopup(
        std::make_shared<InfinityLevelEndPopupArgs>(_collectedDiamonds, nullptr, nullptr));
  }
}

void CrowdRunLevelController::LateUpdate() {
  // The bar's slots are laid out by now.
  if (!_bonusBarPrepared) {
    if (BonusBarUI* bar = GetBonusBar()) bar->PrepareBonusBarUI();
    _bonusBarPrepared = true;
  }
  engine::Camera* camera = GetCamera();
  CrowdController* crowd = Crowd();
  if (camera == nullptr || crowd == nullptr) return;
  engine::Vec3 focus{0, 0, -60};
  if (CrowdAIController* leader = crowd->CrowdLeader.Get()) focus = leader->GetTransform()->GetPosition();
  focus.x *= 0.5f;
  camera->GetTransform()->SetPosition(focus + engine::Vec3(0, 13, -15));
  camera->GetTransform()->SetRotation(engine::EulerToQuat({38, 0, 0}));
}

void CrowdRunLevelController::HandleHitSupport(SupportTypes type, engine::GameObject* support) {
  if (support == nullptr) return;
  if (type == SupportTypes::Diamond) {
    ++_collectedDiamonds;
    if (Diamond* diamond = support->GetComponent<Diamond>()) diamond->Explode(_collectedDiamonds);
  } else if (type == SupportTypes::Bonus) {
    Bonus* bonus = support->GetComponent<Bonus>();
    if (bonus == nullptr || bonus->IsCollected()) return;
    ++_collectedBonuses;
    bonus->Collect();
    // The bar reads the count before this bonus, so it is frozen until its hammer has flown in.
    if (BonusBarUI* bar = GetBonusBar()) {
      bar->SetBonusBarFreezeStatus(true);
      bar->CollectBonus();
    }
    if (ControllerManager* registry = ControllerManager::Instance(); registry != nullptr && registry->UserController) {
      registry->UserController->AddCollectedBonusCount(1);
    }
    if (CrowdController* crowd = Crowd()) crowd->StartBoosterMode();
  }
}

void CrowdRunLevelController::HandleFinish() {
  ++_finishCount;
  if (_finishCount > 1 || _state != State::Running) return;
  _state = State::Finished;
  if (FinishLine* line = _finishLine.Get()) {
    line->PlayFinishParticles();
    line->HideDiamonds();
  }
  if (TrafficController* traffic = Traffic()) traffic->StopCarSpawn();
  if (CrowdController* crowd = Crowd()) crowd->StopCrowd();
  // The finish is the whole way, wherever the leader stands when the crowd crosses it.
  if (LevelProgressBarUI* bar = GetLevelProgress(); bar != nullptr && CurrentCourse() != nullptr) {
    bar->SetTargetProgress(CurrentCourse()->finish - _startZ);
  }
  OnRunEnded.Invoke(true);
  if (BonusUI* room = GetBonusRoom()) {
    engine::Ref<CrowdRunLevelController> self(this);
    room->ShowBonusUI([self] {
      if (CrowdRunLevelController* level = self.Get()) level->StartNextCourse();
    });
  }
}

void CrowdRunLevelController::HandleAllDie() {
  if (_state != State::Running) return;
  _state = State::Lost;
  if (CrowdController* crowd = Crowd()) crowd->StopCrowd();
  if (_endless) {
    EndEndlessRun();
    return;
  }
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator()) indicator->StopLeaderIndicator();
  OnRunEnded.Invoke(false);
}

}  // namespace orvane
