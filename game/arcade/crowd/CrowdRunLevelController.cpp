/*
 * Lays out and runs a crowd course, either a single one with a finish line or the first course
 * repeated without end. A layout clears the old course, places checkpoints, lanes, pickups and the
 * hazard gate, starts the crowd on the checkpoints, then adds the rings and leaves the run
 * waiting. The first touch releases it; from then on Update steers the leader and fills the level
 * bar, and the crowd's events end the run as finished or lost. In the endless run Update also adds
 * repeats ahead and removes those behind, using the per-repeat counts in _endlessParts to cut the
 * front off the shared lists. _rings, _ringJoined and the course's ring list are read by one index
 * and have to stay in step.
 */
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
#include "game/arcade/crowd/CrowdEndlessFloor.h"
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

// Falls back to the first skin when a controller is absent or has no config for the equipped skin,
// so a course can be laid out without a profile. The fallback is static because a reference is
// returned; the callers here use the result within one layout and look it up again for the next.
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

// Loads the courses here because Start already picks one of them.
void CrowdRunLevelController::Awake() {
  _courses = CrowdCourses::LoadShipped();
  // Members do not push each other or the dead about (cars and the floor they meet). The puzzle
  // board uses some of these layers too, so the matrix is put back when the run's scene goes.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  _savedLayerPairs.clear();
  for (int a : kMemberLayers) {
    for (int b : kMemberLayers) {
      // Both loops run over all the layers, so leaving out b < a takes each pair once, whatever
      // the order of the array. Four layers make ten pairs with themselves included, nine without
      // the dead against the dead, whose setting stays as it was.
      if (b < a || (a == CrowdLayers::kDead && b == CrowdLayers::kDead)) continue;
      // The old setting is read before it is overwritten. A pair taken twice would be saved the
      // second time as already ignored, and OnDestroy would then put back the wrong value.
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

// Subscribes before the first course is laid out, so nothing the crowd reports from then on is
// missed. Each subscription has its counterpart in OnDestroy.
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
  // A course started before this point has already left Idle and is kept. The session's endless
  // flag takes precedence over the course list.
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
  // The physics world may be gone before this object when the scene closes; then there is nothing
  // to put back.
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

// Makes a plain object of the course and records it, so ClearCourse can destroy it. Without a
// parent it goes under the course root. Objects of an endless repeat are given the repeat's root,
// so that they go when it does.
engine::GameObject* CrowdRunLevelController::CourseObject(const std::string& name, const engine::Vec3& position,
                                                          engine::Transform* parent) {
  engine::GameObject* go =
      engine::GameObject::Create(name, parent != nullptr ? parent : _sceneReferences.CourseRoot.Get());
  go->GetTransform()->SetPosition(position);
  _courseObjects.emplace_back(go);
  return go;
}

// Takes down whatever the last layout left, also when there was none or when it was an endless
// one. The crowd and the spawning of cars are stopped before members and cars are destroyed, so no
// new ones appear in between. Rings and the finish line come from the pool and are handed back
// through their own methods instead of being destroyed here.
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
    // An object may have gone earlier, with its parent or with its repeat, so each handle is
    // checked first.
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
  _endlessParts.clear();
}

// Wraps round at the end: in a list of four, the course at index 3 is followed by index (3 + 1) %
// 4 = 0. A current id that is not in the list leads to the first course. The bonus room's callback
// calls this once a finished run is over.
bool CrowdRunLevelController::StartNextCourse() {
  const auto& list = _courses.courses;
  if (list.empty()) return false;
  std::size_t next = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == _courseId) next = (i + 1) % list.size();
  }
  return StartCourse(list[next].id);
}

// The depth between the first and last checkpoints of the first course, which is the pattern of
// the endless run. That course needs at least one checkpoint; with exactly one the length is 0,
// and StartEndlessCourse refuses to run.
float CrowdRunLevelController::EndlessRepeatLength() const {
  if (_courses.courses.empty()) return 0.0f;
  const CrowdCourse& pattern = _courses.courses.front();
  return pattern.checkpoints.back().z - pattern.checkpoints.front().z;
}

// Describes one repeat without creating anything: the pattern moved along by whole lengths, with
// smaller rings and faster traffic the higher the number. With a length of 100, repeat 2 lies 200
// further on.
CrowdCourse CrowdRunLevelController::EndlessRepeat(int repeat) const {
  CrowdCourse part;
  if (_courses.courses.empty()) return part;
  const CrowdCourse& pattern = _courses.courses.front();
  part.id = pattern.id;
  part.crowd = pattern.crowd;
  const float shift = static_cast<float>(repeat) * EndlessRepeatLength();
  // Starts at the second checkpoint because the first would lie at the same depth as the last one
  // of the repeat before. The very first start point is added by StartEndlessCourse and
  // AddEndlessRepeat.
  for (std::size_t i = 1; i < pattern.checkpoints.size(); ++i) {
    part.checkpoints.push_back({pattern.checkpoints[i].x, pattern.checkpoints[i].z + shift});
  }
  // The share falls in a straight line and stops at 0, so far repeats have no rings. Counts are
  // rounded down: at a share of 0.5 a ring of 5 keeps 2, and a ring of 1 comes to 0 and is left
  // out.
  const float ringShare = std::max(0.0f, 1.0f - kEndlessRingFade * static_cast<float>(repeat));
  for (CrowdCourseRing r : pattern.rings) {
    r.z += shift;
    r.count = static_cast<std::int32_t>(std::floor(static_cast<float>(r.count) * ringShare));
    if (r.count > 0) part.rings.push_back(r);
  }
  // Speeds are multiplied and waits divided by the same factor, so cars come more often but at the
  // same spacing. At a factor of 1.5, a speed of 10 with a wait of 3 becomes 15 with 2, and both
  // make 30 units.
  const float faster = 1.0f + kEndlessTrafficStep * static_cast<float>(repeat);
  for (CrowdCourseLane lane : pattern.lanes) {
    lane.z += shift;
    lane.minSpeed *= faster;
    lane.maxSpeed *= faster;
    lane.minWait /= faster;
    lane.maxWait /= faster;
    part.lanes.push_back(lane);
  }
  for (CrowdCoursePoint p : pattern.diamonds) part.diamonds.push_back({p.x, p.z + shift});
  for (CrowdCoursePoint p : pattern.bonuses) part.bonuses.push_back({p.x, p.z + shift});
  part.finish = part.checkpoints.empty() ? pattern.finish + shift : part.checkpoints.back().z;
  return part;
}

// Checks everything it cannot do without before it changes anything, so a refusal leaves the
// current course standing. A length above 0 also matters later: AdvanceEndlessCourse adds repeats
// in a loop that would not end with a length of 0. A floor that is absent is only logged.
bool CrowdRunLevelController::StartEndlessCourse() {
  if (_courses.courses.empty() || Crowd() == nullptr || EndlessRepeatLength() <= 0.0f) {
    engine::Debug::LogError("CrowdRunLevelController: there is no course to repeat for the endless run");
    return false;
  }
  _endless = true;
  if (CrowdEndlessFloor* floor = GetEndlessFloor()) {
    floor->StartEndlessFloor();
  } else {
    engine::Debug::LogError("CrowdRunLevelController: the endless course has no floor of its own to run on");
  }
  ClearCourse();
  const CrowdCourse& pattern = _courses.courses.front();
  BeginRun(pattern.id);
  _endlessCourse = CrowdCourse{};
  _endlessCourse.id = pattern.id;
  _endlessCourse.crowd = pattern.crowd;
  // Has to be in place before AddEndlessRepeat, which takes the start point of repeat 0 from here.
  _endlessCourse.checkpoints.push_back(pattern.checkpoints.front());
  // The course has no finish line; the level bar runs over one repeat at a time.
  _endlessCourse.finish = pattern.checkpoints.back().z;
  // Number 0 makes the next call set up the crowd, the traffic lines and the hazard gate instead
  // of adding to them.
  _nextEndlessRepeat = 0;
  AddEndlessRepeat();
  _startZ = pattern.checkpoints.front().z;
  _state = State::Waiting;
  ShowHud();
  return true;
}

// Lays out the next repeat and appends its data to the running course. Its objects hang under one
// root, so removing the repeat is a single destroy; the rings are the exception, as they come from
// the pool. Repeat 0 also does the work that happens once a run.
void CrowdRunLevelController::AddEndlessRepeat() {
  const int repeat = _nextEndlessRepeat++;
  const CrowdCourse part = EndlessRepeat(repeat);
  CrowdController* crowd = Crowd();
  engine::GameObject* root = CourseObject("EndlessRepeat" + std::to_string(repeat), {0, 0, 0});
  engine::Transform* parent = root->GetTransform();
  // How many entries this repeat adds to each list. RemoveEndlessRepeat cuts that many off the
  // front, so the repeats have to be added and removed in the same order.
  EndlessPart record{
      repeat,           root, part.checkpoints.size(), part.lanes.size(), part.diamonds.size(), part.bonuses.size(),
      part.rings.size()};
  std::vector<CrowdCoursePoint> points = part.checkpoints;
  // The start point is laid out with repeat 0 but not counted in its record; the removal adds it
  // back.
  if (repeat == 0) points.insert(points.begin(), _endlessCourse.checkpoints.front());
  std::vector<engine::Ref<engine::Transform>> added = LayOutCheckpoints(points, parent);
  std::vector<TrafficLineConfig> lines = LayOutLanes(part.lanes, parent);
  if (TrafficController* traffic = Traffic()) {
    if (repeat == 0) {
      traffic->StopCarSpawn();
      traffic->SetLines(std::move(lines));
    } else {
      // Later repeats join traffic that is already running, so its present lines are kept.
      traffic->AddLines(std::move(lines));
    }
  }
  LayOutPickups(part, parent);
  const SkinConfig& skin = EquippedConfig();
  if (repeat == 0) {
    _hazardGate = BuildCrowdHazardGate(CrowdHazardGate::Shipped(), parent);
    // The crowd is given its checkpoints here, so they must have been laid out above. Later
    // repeats pass on only their own new ones.
    if (crowd != nullptr) crowd->InitializeCrowd(part.crowd, skin, _checkpoints);
  } else if (crowd != nullptr) {
    crowd->AppendCheckpoints(added);
  }
  LayOutRings(part.rings, skin);
  _endlessCourse.checkpoints.insert(_endlessCourse.checkpoints.end(), part.checkpoints.begin(), part.checkpoints.end());
  _endlessCourse.rings.insert(_endlessCourse.rings.end(), part.rings.begin(), part.rings.end());
  _endlessCourse.lanes.insert(_endlessCourse.lanes.end(), part.lanes.begin(), part.lanes.end());
  _endlessCourse.diamonds.insert(_endlessCourse.diamonds.end(), part.diamonds.begin(), part.diamonds.end());
  _endlessCourse.bonuses.insert(_endlessCourse.bonuses.end(), part.bonuses.begin(), part.bonuses.end());
  _endlessParts.push_back(std::move(record));
}

// Removes the oldest repeat. The record is copied because pop_front destroys the original, and its
// counts are needed for every list below.
void CrowdRunLevelController::RemoveEndlessRepeat() {
  if (_endlessParts.empty()) return;
  const EndlessPart part = _endlessParts.front();
  _endlessParts.pop_front();
  // A joined ring went back to the pool and may stand further on as another ring by now.
  const std::size_t rings = std::min(part.rings, _rings.size());
  for (std::size_t i = 0; i < rings; ++i) {
    VagabondGroup* ring = _rings[i].Get();
    if (ring != nullptr && i < _ringJoined.size() && !_ringJoined[i]) ring->DestroyVagabondGroup();
  }
  // Never cuts more than a list holds, so a list shorter than its count ends up empty.
  auto dropFront = [](auto& list, std::size_t n) { list.erase(list.begin(), list.begin() + std::min(n, list.size())); };
  dropFront(_rings, rings);
  dropFront(_ringJoined, rings);
  dropFront(_endlessCourse.rings, rings);
  // The first part holds the start as well.
  dropFront(_endlessCourse.checkpoints, part.checkpoints + (part.repeat == 0 ? 1 : 0));
  dropFront(_endlessCourse.lanes, part.lanes);
  dropFront(_endlessCourse.diamonds, part.diamonds);
  dropFront(_endlessCourse.bonuses, part.bonuses);
  // Takes the checkpoints, lanes, roads and pickups of the repeat with it, since they are its
  // children.
  if (engine::GameObject* root = part.root.Get()) engine::Destroy(root);
  auto dropGone = [](auto& list) { std::erase_if(list, [](const auto& ref) { return !ref; }); };
  // These lists are swept by handle, not cut by count, because an object in them may have gone
  // before the rest of its repeat.
  dropGone(_checkpoints);
  dropGone(_diamonds);
  dropGone(_bonuses);
  dropGone(_courseObjects);
  if (TrafficController* traffic = Traffic()) traffic->ForgetReturnedCars();
}

// Holds followers within a set distance ahead of the leader by changing their agents' speed. The
// leader, the dead and members that are not followers keep theirs.
void CrowdRunLevelController::KeepCrowdTogether() {
  CrowdController* crowd = Crowd();
  const CrowdAIController* leader = crowd != nullptr ? crowd->CrowdLeader.Get() : nullptr;
  if (leader == nullptr || leader->Agent() == nullptr) return;
  const float leaderZ = leader->GetTransform()->GetPosition().z;
  for (const auto& ref : crowd->CrowdAIControllers()) {
    CrowdAIController* m = ref.Get();
    engine::NavMeshAgent* agent = m != nullptr ? m->Agent() : nullptr;
    if (agent == nullptr || m == leader || m->IsDead() || m->GetCrowdType() != CrowdTypes::Follower) continue;
    const float ahead = m->GetTransform()->GetPosition().z - leaderZ;
    // Between the two limits the present speed is kept, so a follower near the edge does not
    // switch back and forth. If the limit were 30, a follower would be slowed beyond 30 and get
    // its normal speed back only below 20.
    const float speed = ahead > kEndlessMostAhead           ? m->_moveLeaderSpeed * kEndlessDropBack
                        : ahead < kEndlessMostAhead - 10.0f ? m->_moveFollowerSpeed
                                                            : agent->GetSpeed();
    if (agent->GetSpeed() != speed) agent->SetSpeed(speed);
  }
}

// Moves the endless course along with the crowd, once a frame while running: the floor first, then
// new repeats ahead, then the clearing behind. The span of the living decides both ends, so a
// straggler keeps the ground under it.
void CrowdRunLevelController::AdvanceEndlessCourse() {
  CrowdController* crowd = Crowd();
  if (crowd == nullptr) return;
  // The crowd runs from its last member to its first (followers outrun the leader a little).
  float lastZ = 0.0f;
  float firstZ = 0.0f;
  bool any = false;
  for (const auto& ref : crowd->CrowdAIControllers()) {
    const CrowdAIController* m = ref.Get();
    if (m == nullptr || m->IsDead()) continue;
    const float z = m->GetTransform()->GetPosition().z;
    // The first living member sets both ends. Starting from 0 would be wrong, because depths on
    // the course can be negative.
    lastZ = any ? std::min(lastZ, z) : z;
    firstZ = any ? std::max(firstZ, z) : z;
    any = true;
  }
  if (!any) return;
  KeepCrowdTogether();
  CrowdEndlessFloor* floor = GetEndlessFloor();
  if (floor != nullptr) floor->FollowCrowd(lastZ, firstZ);
  // The next repeat is laid out well before the crowd or the camera can reach it.
  const float length = EndlessRepeatLength();
  // The laid out course ends at startZ plus the number of repeats times the length. With a start
  // at 0, a length of 100, two repeats and a margin of 40, the third is added once the foremost
  // member passes 160. A loop, since a short pattern may need several at once.
  const float startZ = _courses.courses.front().checkpoints.front().z;
  while (firstZ > startZ + static_cast<float>(_nextEndlessRepeat) * length - kEndlessLayOutAhead) AddEndlessRepeat();
  // The crowd lets go of the checkpoints it has passed before the repeats that own them can be
  // destroyed below.
  crowd->DropCheckpointsBefore(crowd->CurrentCheckpointIndex());
  if (floor == nullptr) return;
  // What lies wholly behind the ground left goes: the repeats, and the dead lying there.
  const float back = floor->BackZ();
  // A repeat goes only when its far end is behind the floor: with a start at 0 and a length of
  // 100, repeat 0 goes once the back is beyond 100. The last remaining repeat is always kept.
  while (_endlessParts.size() > 1 && startZ + static_cast<float>(_endlessParts.front().repeat + 1) * length < back) {
    RemoveEndlessRepeat();
  }
  // The dead go back to the pool once the camera, which follows the leader, has left them behind,
  // or once they have fallen off the course.
  const CrowdAIController* leader = crowd->CrowdLeader.Get();
  const float leaderZ = leader != nullptr ? leader->GetTransform()->GetPosition().z : lastZ;
  // Of the two lines behind the crowd, the one further along the course decides, so the dead may
  // go before the floor they lie on.
  crowd->DestroyDeadOutside(std::max(back, leaderZ - kEndlessDeadBehind), kEndlessDeadBelow);
}

// An unknown id or an absent crowd is refused before anything is cleared, so the present course
// stays.
bool CrowdRunLevelController::StartCourse(std::int32_t courseId) {
  const CrowdCourse* found = _courses.Find(courseId);
  if (found == nullptr || Crowd() == nullptr) {
    engine::Debug::LogError("CrowdRunLevelController: there is no course " + std::to_string(courseId) + " to play");
    return false;
  }
  if (CrowdEndlessFloor* floor = GetEndlessFloor()) floor->StopEndlessFloor();
  // Has to be reset before the layout, because ShowHud at its end sets up the level bar by this
  // flag.
  _endless = false;
  return LayOutCourse(*found);
}

// Resets what is counted per run. The state is not touched here; each layout sets it to Waiting at
// its end, when the course is whole.
void CrowdRunLevelController::BeginRun(std::int32_t courseId) {
  _courseId = courseId;
  _collectedDiamonds = 0;
  _collectedBonuses = 0;
  _finishCount = 0;
  _runSeconds = 0.0;
  _checkpointsLaidOut = 0;
}

// Adds to _checkpoints and also returns just the new ones, which the endless run hands to a crowd
// already on its way. The numbers in the names run on across repeats.
std::vector<engine::Ref<engine::Transform>> CrowdRunLevelController::LayOutCheckpoints(
    const std::vector<CrowdCoursePoint>& points, engine::Transform* parent) {
  std::vector<engine::Ref<engine::Transform>> added;
  for (const CrowdCoursePoint& p : points) {
    engine::GameObject* cp = CourseObject("Checkpoint" + std::to_string(_checkpointsLaidOut++),
                                          {p.x, CrowdCourses::kCheckpointY, p.z}, parent);
    _checkpoints.emplace_back(cp->GetTransform());
    added.emplace_back(cp->GetTransform());
  }
  return added;
}

std::vector<TrafficLineConfig> CrowdRunLevelController::LayOutLanes(const std::vector<CrowdCourseLane>& lanes,
                                                                    engine::Transform* parent) {
  std::vector<TrafficLineConfig> lines;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const CrowdCourseLane& lane = lanes[i];
    // A lane from the left runs from -kLaneEnd to +kLaneEnd, one from the right the other way
    // round.
    const float side = lane.fromLeft ? -1.0f : 1.0f;
    TrafficLineConfig line;
    line.LineFrom =
        CourseObject("LaneFrom" + std::to_string(i), {side * TrafficController::kLaneEnd, kLaneY, lane.z}, parent)
            ->GetTransform();
    line.LineTo =
        CourseObject("LaneTo" + std::to_string(i), {-side * TrafficController::kLaneEnd, kLaneY, lane.z}, parent)
            ->GetTransform();
    // The road the lane's cars drive on, across the course.
    engine::GameObject* road = CourseObject("LaneRoad" + std::to_string(i), {0, 0.01f, lane.z}, parent);
    // The road is as long as the way from one lane end to the other. It is 0.02 high and placed at
    // 0.01, half its height, so it lies on the ground instead of inside it.
    road->AddComponent<engine::MeshFilter>()->SetMesh(
        std::make_shared<engine::Mesh>(engine::PrimitiveMesh::Box({2.0f * TrafficController::kLaneEnd, 0.02f, 4.4f})));
    road->AddComponent<engine::MeshRenderer>()->SetColor(engine::Color::FromBytes(55, 58, 66));
    line.LineMinSpeed = lane.minSpeed;
    line.LineMaxSpeed = lane.maxSpeed;
    line.LineMinSpawnOffset = lane.minWait;
    line.LineMaxSpawnOffset = lane.maxWait;
    lines.push_back(line);
  }
  return lines;
}

// Pickups go under the given parent, so those of an endless repeat go when it does. A prefab that
// yields no object is skipped and leaves no empty entry.
void CrowdRunLevelController::LayOutPickups(const CrowdCourse& course, engine::Transform* parent) {
  for (const CrowdCoursePoint& p : course.diamonds) {
    if (engine::GameObject* go =
            engine::Resources::Instantiate(kDiamondPrefab, {p.x, 1.0f, p.z}, engine::kQuatIdentity, parent)) {
      _diamonds.emplace_back(go);
    }
  }
  for (const CrowdCoursePoint& p : course.bonuses) {
    if (engine::GameObject* go =
            engine::Resources::Instantiate(kBonusPrefab, {p.x, 1.0f, p.z}, engine::kQuatIdentity, parent)) {
      _bonuses.emplace_back(go);
    }
  }
}

// Rings stand under the course root even in the endless run: they belong to the pool, and a
// repeat's root would destroy them along with itself.
void CrowdRunLevelController::LayOutRings(const std::vector<CrowdCourseRing>& rings, const SkinConfig& skin) {
  CrowdController* crowd = Crowd();
  for (const CrowdCourseRing& r : rings) {
    engine::GameObject* go = engine::ObjectPool::Current().Spawn(
        kVagabondGroupPrefab, {r.x, 0, r.z}, engine::kQuatIdentity, _sceneReferences.CourseRoot.Get());
    VagabondGroup* ring = go != nullptr ? go->GetComponent<VagabondGroup>() : nullptr;
    if (ring == nullptr) continue;
    ring->InitializeVagabondGroup({r.x, 0, r.z}, r.count);
    // The list is read only after the group has been initialised with its count, and each member
    // in it is then made a vagabond in the player's equipped skin.
    for (const auto& ref : ring->GetVagabondGroupList()) {
      if (CrowdAIController* vagabond = ref.Get()) vagabond->InitializeCrowdAI(crowd, CrowdTypes::Vagabond, skin);
    }
    _rings.emplace_back(ring);
  }
  // Adds false for the new rings and keeps the earlier entries, so a ring from an earlier repeat
  // does not show its count a second time.
  _ringJoined.resize(_rings.size(), false);
}

// Lays out a single course from start to finish line. The order matters: the old course is cleared
// first, the checkpoints exist before the crowd is given them, and the HUD comes last because it
// needs the leader and _startZ.
bool CrowdRunLevelController::LayOutCourse(const CrowdCourse& layout) {
  const CrowdCourse* course = &layout;
  CrowdController* crowd = Crowd();
  ClearCourse();
  BeginRun(course->id);
  const SkinConfig& skin = EquippedConfig();
  engine::Transform* root = _sceneReferences.CourseRoot.Get();
  LayOutCheckpoints(course->checkpoints, root);
  std::vector<TrafficLineConfig> lines = LayOutLanes(course->lanes, root);
  if (TrafficController* traffic = Traffic()) {
    traffic->StopCarSpawn();
    traffic->SetLines(std::move(lines));
  }
  LayOutPickups(*course, root);
  _hazardGate = BuildCrowdHazardGate(CrowdHazardGate::Shipped(), root);
  // The gate is built without CourseObject, so it is recorded by hand for ClearCourse to destroy.
  _courseObjects.emplace_back(_hazardGate.Get());
  if (engine::GameObject* go = engine::ObjectPool::Current().Spawn(kFinishLinePrefab, {0, 0, course->finish},
                                                                   engine::kQuatIdentity, GetTransform())) {
    _finishLine = go->GetComponent<FinishLine>();
    if (FinishLine* line = _finishLine.Get()) line->InitializeFinishLine(engine::Color(1, 1, 1, 1));
  }

  crowd->InitializeCrowd(course->crowd, skin, _checkpoints);
  _ringJoined.clear();
  LayOutRings(course->rings, skin);
  _ringJoined.assign(_rings.size(), false);
  _startZ = course->checkpoints.front().z;
  _state = State::Waiting;
  ShowHud();
  return true;
}

// On a single course the target is simply the distance run. In the endless run the bar covers one
// repeat at a time, and _endlessBarRepeat is the repeat it is showing.
void CrowdRunLevelController::FillLevelBar(float leaderZ) {
  LevelProgressBarUI* bar = GetLevelProgress();
  if (bar == nullptr) return;
  const float run = leaderZ - _startZ;
  const float length = EndlessRepeatLength();
  if (!_endless || length <= 0.0f) {
    bar->SetTargetProgress(run);
    return;
  }
  const float intoNext = run - static_cast<float>(_endlessBarRepeat + 1) * length;
  // The full bar is held until the leader is some way into the next repeat and the bar has
  // finished. With a length of 100 and repeat 0 shown, a run of 130 is 30 past the end; if that is
  // enough, floor(130 / 100) makes it repeat 1, labelled 2, with a target of 30.
  if (intoNext >= kEndlessBarRestartAfter && !bar->IsProgressing() && bar->CurrentProgressValue() >= 1.0f) {
    _endlessBarRepeat = static_cast<int>(std::floor(run / length));
    bar->StartLevelProgress(_endlessBarRepeat + 1, length, kIndicatorColor);
  }
  bar->SetTargetProgress(run - static_cast<float>(_endlessBarRepeat) * length);
}

// Called at the end of each layout, when the course, the leader and the start depth are known. The
// bar's length is kept at 1 or more, so a degenerate course does not give it a length of zero.
void CrowdRunLevelController::ShowHud() {
  const CrowdCourse* course = CurrentCourse();
  if (course == nullptr) return;
  if (GameProgressBarUI* bar = GetGameProgress()) bar->ShowGameProgressUI(course->id);
  if (LevelProgressBarUI* bar = GetLevelProgress()) {
    _endlessBarRepeat = 0;
    if (_endless) {
      bar->StartLevelProgress(1, std::max(1.0f, EndlessRepeatLength()), kIndicatorColor);
    } else {
      bar->StartLevelProgress(course->id, std::max(1.0f, course->finish - _startZ), kIndicatorColor);
    }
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
  // With no leader left, the indicator keeps its last reference until it is stopped or given a new
  // one.
  if (indicator == nullptr || leader == nullptr) return;
  indicator->ChangeReferenceTransform(leader->GetTransform());
  indicator->SetCrowdAmount(crowd->CurrentCrowdAmount);
}

// Serves both joins and deaths, because it shows the crowd's current total and does not add or
// subtract.
void CrowdRunLevelController::HandleCrowdCount() {
  CrowdController* crowd = Crowd();
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator(); indicator != nullptr && crowd != nullptr) {
    indicator->SetCrowdAmount(crowd->CurrentCrowdAmount);
  }
}

// Looks at the rings every running frame and shows a "+N" text for each one that has gone since
// the last look. The three lists are read by one index, and the shortest sets the limit.
void CrowdRunLevelController::ShowJoinedRings() {
  const CrowdCourse* course = CurrentCourse();
  if (course == nullptr) return;
  for (std::size_t i = 0; i < _rings.size() && i < _ringJoined.size() && i < course->rings.size(); ++i) {
    const VagabondGroup* ring = _rings[i].Get();
    if (_ringJoined[i] || ring == nullptr || !ring->IsDestroyed()) continue;
    // Marked before the text is spawned, so a ring is handled once even if the pool yields
    // nothing. RemoveEndlessRepeat relies on the same mark.
    _ringJoined[i] = true;
    // The text stands in a plane across the course at the ring's depth.
    const CrowdCourseRing& r = course->rings[i];
    // Init receives only x and height, so the depth comes from this anchor. In the endless run it
    // hangs under the ring's repeat and is removed along with it.
    engine::GameObject* anchor = CourseObject("CountTextAnchor" + std::to_string(i), {0, 0, r.z}, PartOfRing(i));
    if (engine::GameObject* go = engine::ObjectPool::Current().Spawn(CrowdRunnerUi::kRotateCountTextPrefab, {0, 0, r.z},
                                                                     engine::kQuatIdentity, anchor->GetTransform())) {
      if (RotateCountText* text = go->GetComponent<RotateCountText>()) text->Init(r.count, {r.x, kCountTextHeight});
    }
  }
}

// Finds the repeat a ring belongs to by taking off each part's count in turn: with parts of 3 and
// 2 rings, index 4 becomes 1 in the second part. A single course has no parts, so the result is
// null and the anchor goes under the course root.
engine::Transform* CrowdRunLevelController::PartOfRing(std::size_t ring) const {
  for (const EndlessPart& part : _endlessParts) {
    if (ring < part.rings) return part.root ? part.root->GetTransform() : nullptr;
    ring -= part.rings;
  }
  return nullptr;
}

// Works only from Waiting, so a second call does nothing. The state changes before the crowd is
// released, because the finish and death handlers ignore events outside Running.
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
  // The leader turns in proportion to the clamped speed, with a limit of its own.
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
  const bool touching = engine::Input::TouchCount() > 0 &&
                        !engine::EventSystem::Current().IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
  // Only a touch that begins now starts the run, so a finger already held down from before does
  // not. The rest of this Update then counts as the first running frame.
  if (_state == State::Waiting && touching && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
    ReleaseRun();
  if (_state != State::Running) return;
  _runSeconds += engine::Time::DeltaTime();
  // Comes before AdvanceEndlessCourse, so rings that have joined are marked by the time their
  // repeat is removed.
  ShowJoinedRings();
  CrowdController* leaderCrowd = Crowd();
  if (CrowdAIController* leader = leaderCrowd != nullptr ? leaderCrowd->CrowdLeader.Get() : nullptr) {
    FillLevelBar(leader->GetTransform()->GetPosition().z);
  }
  bool steered = false;
  if (touching) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
      Steer(touch.deltaPosition.x);
      steered = true;
    }
  }
  // The leader keeps the last speed and turn it was given, so the first frame without a drag sets
  // both to zero. Later frames leave them alone.
  if (!steered && _steeredLastFrame) Steer(0.0f);
  _steeredLastFrame = steered;
  CrowdController* crowd = Crowd();
  if (crowd == nullptr) return;
  // Follows the steering, so the leader turns towards this frame's desired rotation.
  for (const auto& ref : crowd->CrowdAIControllers()) {
    if (CrowdAIController* m = ref.Get()) m->RotateAI();
  }
  crowd->CalculateVerticalSpeedMultiplier();
  if (_endless) AdvanceEndlessCourse();
}

// Ends a lost endless run; HandleAllDie has already set the state and stopped the crowd. Listeners
// are told even without a registry; the high score and the popup need one.
void CrowdRunLevelController::EndEndlessRun() {
  if (TrafficController* traffic = Traffic()) traffic->StopCarSpawn();
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator()) indicator->StopLeaderIndicator();
  OnRunEnded.Invoke(false);
  ControllerManager* registry = ControllerManager::Instance();
  if (registry == nullptr) return;
  // The score of an endless run is its diamonds, and the stored value is only ever raised.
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
    // Set even when there is no bar, so the preparation is tried once and not on every frame.
    _bonusBarPrepared = true;
  }
  engine::Camera* camera = GetCamera();
  CrowdController* crowd = Crowd();
  if (camera == nullptr || crowd == nullptr) return;
  // Where the camera looks while there is no leader.
  engine::Vec3 focus{0, 0, -60};
  if (CrowdAIController* leader = crowd->CrowdLeader.Get()) focus = leader->GetTransform()->GetPosition();
  // The camera follows half of the sideways movement: a leader at x = 4 puts it at 2, so the
  // course sways less than the leader.
  focus.x *= 0.5f;
  camera->GetTransform()->SetPosition(focus + engine::Vec3(0, 13, -15));
  camera->GetTransform()->SetRotation(engine::EulerToQuat({38, 0, 0}));
}

// Handles what the crowd touches, one call for each support. Types other than diamonds and bonuses
// are ignored.
void CrowdRunLevelController::HandleHitSupport(SupportTypes type, engine::GameObject* support) {
  if (support == nullptr) return;
  if (type == SupportTypes::Diamond) {
    ++_collectedDiamonds;
    // Counted first, so the diamond is given the total that includes itself.
    if (Diamond* diamond = support->GetComponent<Diamond>()) diamond->Explode(_collectedDiamonds);
  } else if (type == SupportTypes::Bonus) {
    Bonus* bonus = support->GetComponent<Bonus>();
    // Several members can run into the same bonus; only the first touch counts.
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
  // The crowd may report the finish more than once, but a run ends once, and only while it is
  // running.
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
  // Raised before the bonus room opens, so listeners still find the course just run and its texts.
  OnRunEnded.Invoke(true);
  if (BonusUI* room = GetBonusRoom()) {
    // The room may call back after this controller has gone with its scene, so the callback holds
    // a handle and checks it instead of keeping a bare pointer.
    engine::Ref<CrowdRunLevelController> self(this);
    room->ShowBonusUI([self] {
      if (CrowdRunLevelController* level = self.Get()) level->StartNextCourse();
    });
  }
}

// Counts only while running, so deaths after the finish do not turn a won run into a lost one. The
// state is set first, so a repeated report is ignored.
void CrowdRunLevelController::HandleAllDie() {
  if (_state != State::Running) return;
  _state = State::Lost;
  if (CrowdController* crowd = Crowd()) crowd->StopCrowd();
  // The endless run has its own ending, which stops the indicator and tells the listeners itself;
  // going on from here would do both twice.
  if (_endless) {
    EndEndlessRun();
    return;
  }
  if (LeaderIndicatorBarUI* indicator = GetLeaderIndicator()) indicator->StopLeaderIndicator();
  OnRunEnded.Invoke(false);
}

}  // namespace orvane
