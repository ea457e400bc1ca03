/*
 * Spawns pooled cars on a set of lanes, each lane keeping its own clock. While spawning is on,
 * Update runs MoveCars, which picks the lanes whose time has come, draws their next wait and a
 * speed, and gives each new car its two end points. Configs, next times and first flags are three
 * vectors matched by index, so a change to the lanes has to reach all three.
 */
#include "game/arcade/crowd/TrafficController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "game/arcade/crowd/CarController.h"
#include "game/core/ControllerManager.h"
#include "game/profile/UserController.h"

namespace orvane {

namespace {
// Zero counts as positive, so a lane end at x = 0 belongs to the +40 side.
float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
// GetRandomCar returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoCar;
}  // namespace

void TrafficController::Awake() {
  _shouldSpawnCars = true;
  // A next time of 0 is already due, so each lane spawns on the coming pass.
  _lineNextSpawnArr.assign(_trafficLineConfigs.size(), 0.0);
  _lineFirstSpawn.assign(_trafficLineConfigs.size(), true);
  _instantiatedCarControllers.clear();
  if (ControllerManager* registry = ControllerManager::Instance()) _userController = registry->UserController.Get();
}

void TrafficController::SetLines(std::vector<TrafficLineConfig> lines) {
  _trafficLineConfigs = std::move(lines);
  _lineNextSpawnArr.assign(_trafficLineConfigs.size(), 0.0);
  _lineFirstSpawn.assign(_trafficLineConfigs.size(), true);
}

void TrafficController::AddLines(std::vector<TrafficLineConfig> lines) {
  // Evens out the lengths before appending; otherwise a new lane's entries could land at another
  // lane's index.
  _lineNextSpawnArr.resize(_trafficLineConfigs.size(), 0.0);
  _lineFirstSpawn.resize(_trafficLineConfigs.size(), true);
  for (TrafficLineConfig& line : lines) {
    _trafficLineConfigs.push_back(std::move(line));
    _lineNextSpawnArr.push_back(0.0);
    _lineFirstSpawn.push_back(true);
  }
}

void TrafficController::Update() {
  if (_shouldSpawnCars) MoveCars();
}

void TrafficController::OnDestroy() { DestroyCars(); }

const std::string& TrafficController::GetRandomCar() const {
  if (_carPrefabs.empty()) return kNoCar;
  // The upper bound of the integer Range is exclusive, so the last prefab can be drawn and the
  // index stays in range.
  return _carPrefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_carPrefabs.size())))];
}

void TrafficController::MoveCars() {
  // The configs are public and can change without the other two vectors; lanes gained that way are
  // due at once and start with a first car.
  if (_lineNextSpawnArr.size() != _trafficLineConfigs.size()) _lineNextSpawnArr.resize(_trafficLineConfigs.size(), 0.0);
  if (_lineFirstSpawn.size() != _trafficLineConfigs.size()) _lineFirstSpawn.resize(_trafficLineConfigs.size(), true);
  // Lanes taken away with their part of the course are forgotten.
  for (std::size_t i = _trafficLineConfigs.size(); i-- > 0;) {
    // Walking from the back keeps the indices still to be visited valid after an erase.
    if (_trafficLineConfigs[i].LineFrom && _trafficLineConfigs[i].LineTo) continue;
    _trafficLineConfigs.erase(_trafficLineConfigs.begin() + static_cast<std::ptrdiff_t>(i));
    _lineNextSpawnArr.erase(_lineNextSpawnArr.begin() + static_cast<std::ptrdiff_t>(i));
    _lineFirstSpawn.erase(_lineFirstSpawn.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const double now = engine::Time::TimeSinceStart();
  for (std::size_t i = 0; i < _trafficLineConfigs.size(); ++i) {
    if (_lineNextSpawnArr[i] > now) continue;
    const TrafficLineConfig& line = _trafficLineConfigs[i];
    engine::Transform* fromT = line.LineFrom.Get();
    engine::Transform* toT = line.LineTo.Get();
    if (fromT == nullptr || toT == nullptr) continue;
    const bool first = _lineFirstSpawn[i];
    _lineFirstSpawn[i] = false;
    const float wait = first ? engine::Random::Range(0.0f, line.LineMaxSpawnOffset * 0.5f)
                             : engine::Random::Range(line.LineMinSpawnOffset, line.LineMaxSpawnOffset);
    // The next time is set before the spawn is tried, so a lane whose spawn fails waits its turn
    // instead of trying again each frame.
    _lineNextSpawnArr[i] = now + wait;
    const float speed = engine::Random::Range(line.LineMinSpeed, line.LineMaxSpeed);
    const engine::Vec3 f = fromT->GetPosition();
    const engine::Vec3 t = toT->GetPosition();
    engine::Vec3 from;
    if (first) {
      // A whole number from -40 to -10: the car starts 10 to 40 units inside the lane.
      const int k = engine::Random::Range(-40, -9);
      // k is negative, which moves the start inwards from either side: with k = -25, an end at -40
      // gives -15 and one at 40 gives 15.
      from = {f.x + Sign(f.x) * static_cast<float>(k), f.y, f.z};
    } else {
      // Only the sign of the end's x counts here: an end at -37 still starts its later cars at
      // -40.
      from = {Sign(f.x) * kLaneEnd, f.y, f.z};
    }
    const engine::Vec3 to{Sign(t.x) * kLaneEnd, t.y, t.z};
    const std::string& prefab = GetRandomCar();
    if (prefab.empty()) continue;
    engine::GameObject* go = engine::ObjectPool::Current().Spawn(prefab, from, engine::kQuatIdentity);
    if (go == nullptr) continue;
    if (engine::Transform* container = _sceneReferences._carContainer.Get())
      go->GetTransform()->SetParent(container, true);
    auto* car = go->GetComponent<CarController>();
    if (car == nullptr) continue;
    car->InitializeCar(from, to, speed);
    _instantiatedCarControllers.emplace_back(car);
  }
}

void TrafficController::ForgetReturnedCars() {
  std::erase_if(_instantiatedCarControllers, [](const engine::Ref<CarController>& ref) {
    const CarController* car = ref.Get();
    return car == nullptr || car->IsDestroyed();
  });
}

void TrafficController::DestroyCars() {
  for (const auto& ref : _instantiatedCarControllers) {
    // The list may still hold cars that went back on their own; returning one of those again does
    // nothing.
    if (CarController* car = ref.Get()) car->DestroyCar();
  }
  _instantiatedCarControllers.clear();
}

}  // namespace orvane
